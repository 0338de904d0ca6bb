// ShaderTestComponents.h: fake shader components for the component-shader tests.
// A TaggedComponent writes a recognisable line at each of the five places, counts
// its uploads and records uploads and destruction in a shared event list. A ClipW
// places the vertices without the projection component and writes the vertex colour.
#pragma once

#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponent.h"

#include <string>
#include <utility>
#include <vector>

namespace velk::test {

class TaggedComponent : public ShaderComponent {
public:
    TaggedComponent(ComponentShaderBase* shader, std::string tag, std::vector<std::string>* events)
        : ShaderComponent(shader), tag(std::move(tag)), events(events) {}
    ~TaggedComponent() override {
        if (events != nullptr) events->push_back("delete " + tag);
    }

    std::string getVertexDeclarations() override { return "// vdecl " + tag + "\n"; }
    std::string getFragmentDeclarations() override { return "// fdecl " + tag + "\n"; }
    std::string getVertexBody() override { return "// vbody " + tag + "\n"; }
    std::string getFragmentBody() override { return "// fbody " + tag + "\n"; }
    std::string getOutColorMod() override { return "// mod " + tag + "\n"; }
    void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override {
        ++uploads;
        if (events != nullptr) events->push_back("upload " + tag);
    }

    std::string tag;
    std::vector<std::string>* events;
    int uploads = 0;
};

// Writes the vertex colour, with the position scaled by w and w as its clip-space w,
// so gl_FragCoord.w is 1/w over the whole target.
class ClipW : public ShaderComponent {
public:
    ClipW(ComponentShaderBase* shader, float w) : ShaderComponent(shader), w(std::to_string(w)) {}
    std::string getVertexDeclarations() override { return ""; }
    std::string getFragmentDeclarations() override { return ""; }
    std::string getVertexBody() override {
        return "gl_Position = vec4(aVertexPosition * " + w + ", " + w + ");\n";
    }
    std::string getFragmentBody() override { return ""; }
    std::string getOutColorMod() override { return "outColor = modFrag;\n"; }
    void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override {}
    std::string w;
};

}  // namespace velk::test
