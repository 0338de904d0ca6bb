#version 150
// Render surface: shows the texture bound to unit 0 (a sampler's default unit) as it is.
in vec2 fragUV;
out vec4 outColor;
uniform sampler2D surfaceTexture;
void main(){
	outColor = texture(surfaceTexture, fragUV);
}
