#version 150
// Render surface: the quad is already in normalised device coordinates.
in vec3 aVertexPosition;
in vec2 aVertexUVs;
out vec2 fragUV;
void main(){
	fragUV = aVertexUVs;
	gl_Position = vec4(aVertexPosition, 1.0);
}
