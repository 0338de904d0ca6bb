// Component shaders, the plain shader's state and the free helpers, all without a
// GL context: anything here that reached GL would crash.
#include "engine/core/RenderOptions.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/GeometryShaderComponent.h"
#include "engine/graphics/shader/NodeShadable.h"
#include "engine/graphics/shader/Shader.h"

#include "ShaderTestComponents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velk::test::TaggedComponent;

// Pieces are joined with no separator, so each must carry its own newline; the last line of a
// shader text is written without one.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// ---------------------------------------------------------------- element names

struct ElementCase {
    // Input name, the index to insert, and the full text arrayReferenceName must return for them.
    const char* name;
    unsigned long index;
    const char* expected;
};

// The index is placed just before the first ']', wherever it is. "x[][]" with 1 gives "x[1][]",
// and "a]b" with 10 gives "a10]b", so no '[' is needed. The 4294967296 row shows an index past 32
// bits is written out in full.
TEST(ArrayReferenceName, IndexGoesBeforeTheFirstClosingBracket) {
    const ElementCase cases[] = {
        {"lights[].position", 2, "lights[2].position"},
        {"materials[].shininess", 0, "materials[0].shininess"},
        {"a]b", 10, "a10]b"},
        {"x[][]", 1, "x[1][]"},
        {"]", 4294967296ul, "4294967296]"},
        {"textureSampler[]", 12, "textureSampler[12]"},
    };
    for (const ElementCase& c : cases) {
        // The streamed name and index identify which table row failed.
        EXPECT_EQ(velk::arrayReferenceName(c.name, c.index), c.expected) << c.name << " " << c.index;
    }
}

// Every name without a ']' stops with the same message: empty, plain text, an opening bracket
// only, or text after '['. The index plays no part, so both 0 and 7 are tried.
TEST(ArrayReferenceName, NameWithoutBracketIsFatalWhateverTheIndex) {
    // While the catcher lives, a fatal stop surfaces as a thrown FatalError carrying the message
    // instead of ending the process, so the loop can go on after each one.
    velk::test::FatalCatcher catcher;
    for (const char* name : {"abc", "", "lights[", "[0"}) {
        for (unsigned long index : {0ul, 7ul}) {
            try {
                velk::arrayReferenceName(name, index);
                // Reached only if the call returned normally.
                ADD_FAILURE() << "no fatal stop for \"" << name << "\"";
            } catch (const velk::test::FatalError& e) {
                EXPECT_STREQ(e.what(), "string not an array reference");
            }
        }
    }
}

// Without the catcher, the same fatal stop ends the process with exit code 2, and stderr must be
// exactly the prefixed message and one newline.
TEST(ArrayReferenceNameDeathTest, EndsTheProgramWithTheMessage) {
    // The threadsafe style runs the statement in a freshly started copy of the test binary rather
    // than a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(velk::arrayReferenceName("abc", 1), ::testing::ExitedWithCode(2),
                "^fatal: string not an array reference\n$");
}

// ---------------------------------------------------------------- plain shader state

class CountingShader : public Shader {
public:
    using Shader::Shader;
    // Counts calls so the tests can see when clean decides to upload; the null arguments are never
    // touched.
    void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override { ++uploads; }
    int uploads = 0;
};

// The bool argument becomes autoRelease. No program is made, so programId stays 0 and every
// attribute location stays -1. A shader built without texts starts clean.
TEST(Shader, ConstructionMakesNoProgramAndKeepsTheTexts) {
    Shader empty(true);
    EXPECT_FALSE(empty.dirty);
    EXPECT_FALSE(empty.hasGeometryShader);
    EXPECT_TRUE(empty.vertSource.empty());

    Shader fromText("v", "f", false);
    for (const Shader* s : {&empty, &fromText}) {
        EXPECT_FALSE(s->loaded);
        EXPECT_EQ(s->programId, 0u);
        EXPECT_EQ(s->referenceCount, 0);
        EXPECT_FALSE(s->isCompiled);
        EXPECT_EQ(s->numLightsLocation, -1);
        EXPECT_EQ(s->aVertexPositionLocation, -1);
        EXPECT_EQ(s->aVertexColorLocation, -1);
        EXPECT_EQ(s->aVertexNormalsLocation, -1);
        EXPECT_EQ(s->aVertexUVsLocation, -1);
    }
    EXPECT_TRUE(empty.autoRelease);
    EXPECT_FALSE(fromText.autoRelease);
    EXPECT_EQ(fromText.vertSource, "v");
    EXPECT_EQ(fromText.fragSource, "f");
    EXPECT_TRUE(fromText.dirty);  // a shader with texts uploads at its first clean
}

// The path is a base name to which the constructor appends .vert, .frag and .geom. The second
// argument decides whether .geom is read and hasGeometryShader is set; with false, the geometry
// text stays empty even though s.geom exists.
TEST(Shader, FileConstructorReadsGeometryStageOnlyWhenAsked) {
    velk::test::TempDir dir;
    velk::test::writeWholeFile(dir.file("s.vert"), "vertex text");
    velk::test::writeWholeFile(dir.file("s.frag"), "fragment text");
    velk::test::writeWholeFile(dir.file("s.geom"), "geometry text");

    Shader twoStages(dir.file("s"), false, true);
    EXPECT_EQ(twoStages.vertSource, "vertex text");
    EXPECT_EQ(twoStages.fragSource, "fragment text");
    EXPECT_TRUE(twoStages.geomSource.empty());
    EXPECT_FALSE(twoStages.hasGeometryShader);

    Shader threeStages(dir.file("s"), true, true);
    EXPECT_EQ(threeStages.geomSource, "geometry text");
    EXPECT_TRUE(threeStages.hasGeometryShader);
    EXPECT_TRUE(threeStages.dirty);

    // A missing file gives the reader's error text, which names the file.
    Shader missing(dir.file("nothing"), false, true);
    // The check against npos only asks that the path appears somewhere in the text, not what the
    // rest of the message says.
    EXPECT_NE(missing.vertSource.find(dir.file("nothing.vert")), std::string::npos);
    EXPECT_NE(missing.fragSource.find(dir.file("nothing.frag")), std::string::npos);
}

// Three texts switch the geometry stage on and two switch it off again. Either form marks the
// shader dirty and clears isCompiled, so a program built from the old texts no longer counts as
// current.
TEST(Shader, SetSourcesChoosesTheStagesAndClearsCompiled) {
    Shader shader(false);
    // Set by hand so that the reset done by setSources can be seen.
    shader.isCompiled = true;
    shader.setSources("v", "f", "g");
    EXPECT_TRUE(shader.hasGeometryShader);
    EXPECT_EQ(shader.geomSource, "g");
    EXPECT_TRUE(shader.dirty);
    EXPECT_FALSE(shader.isCompiled);

    // Both flags are put back first, so the second call is shown to set them again.
    shader.dirty = false;
    shader.isCompiled = true;
    shader.setSources("v2", "f2");
    EXPECT_FALSE(shader.hasGeometryShader);
    EXPECT_EQ(shader.vertSource, "v2");
    EXPECT_EQ(shader.fragSource, "f2");
    EXPECT_TRUE(shader.dirty);
    EXPECT_FALSE(shader.isCompiled);
}

// clean calls configureUniforms only while dirty and then clears the flag, so repeated cleans
// upload once; makeDirty arms exactly one more upload.
TEST(Shader, CleanUploadsOnlyWhileDirty) {
    CountingShader shader("v", "f", false);
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(shader.uploads, 1);
    EXPECT_FALSE(shader.dirty);
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(shader.uploads, 1);
    shader.makeDirty();
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(shader.uploads, 2);
}

// With loaded false, unload neither prints nor changes the flags. dirty is cleared beforehand to
// show it is left alone, and the captured stdout must stay empty.
TEST(Shader, UnloadingANeverLoadedShaderDoesNothing) {
    Shader shader("v", "f", false);
    shader.dirty = false;
    testing::internal::CaptureStdout();
    shader.unload();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(shader.loaded);
    EXPECT_FALSE(shader.dirty);
}

// ---------------------------------------------------------------- assembled texts

const std::string EMPTY_VERTEX_TEXT = joinLines({
    "#version 150\n",
    "in vec3 aVertexPosition;\n",
    "in vec4 aVertexColor;\n",
    "in vec3 aVertexNormals;\n",
    "in vec2 aVertexUVs;\n",
    "out vec3 fragVert;\n",
    "out vec3 fragNormal;\n",
    "out vec4 fragColor;\n",
    "out vec2 fragUV;\n",
    "void main(){\n",
    "\tfragVert= aVertexPosition;\n",
    "\tfragNormal = aVertexNormals;\n",
    "\tfragColor= aVertexColor;\n",
    "\tfragUV = aVertexUVs;\n",
    "}",
});

// Bare fragment frame: its inputs match the vertex frame's outputs by name, and with no components
// outColor is the constant vec4(1).
const std::string EMPTY_FRAGMENT_TEXT = joinLines({
    "#version 150\n",
    "in vec3 fragVert;\n",
    "in vec3 fragNormal;\n",
    "in vec4 fragColor;\n",
    "in vec2 fragUV;\n",
    "out vec4 outColor;\n",
    "void main(){\n",
    "vec4 modFrag = fragColor;\n",
    "outColor = vec4(1);\n",
    "}",
});

// The byte and newline counts pin the exact spacing: tabs in the vertex body and no final newline.
// The vertex text has 15 lines and the fragment text 10.
TEST(ComponentShaderText, EmptyListGivesTheBareFrame) {
    // An empty components list and no geometry component give the frame alone.
    ComponentShaderBase shader(false);
    const std::string vertex = shader.buildVertexShaderText();
    const std::string fragment = shader.buildFragmentShaderText();
    EXPECT_EQ(vertex, EMPTY_VERTEX_TEXT);
    EXPECT_EQ(fragment, EMPTY_FRAGMENT_TEXT);
    EXPECT_EQ(vertex.size(), 301u);
    EXPECT_EQ(fragment.size(), 165u);
    EXPECT_EQ(std::count(vertex.begin(), vertex.end(), '\n'), 14);  // 15 lines, the last without end
    EXPECT_EQ(std::count(fragment.begin(), fragment.end(), '\n'), 9);
}

// The text with components a and b at the five places, written out by hand.
std::string twoComponentVertexText(const std::string& a, const std::string& b) {
    // Declarations follow the four outputs and bodies follow the four copies, each in list order.
    // The marker lines are what a TaggedComponent with that tag contributes at each place.
    return joinLines({
        "#version 150\n", "in vec3 aVertexPosition;\n", "in vec4 aVertexColor;\n",
        "in vec3 aVertexNormals;\n", "in vec2 aVertexUVs;\n", "out vec3 fragVert;\n",
        "out vec3 fragNormal;\n", "out vec4 fragColor;\n", "out vec2 fragUV;\n",
        "// vdecl " + a + "\n", "// vdecl " + b + "\n",
        "void main(){\n", "\tfragVert= aVertexPosition;\n", "\tfragNormal = aVertexNormals;\n",
        "\tfragColor= aVertexColor;\n", "\tfragUV = aVertexUVs;\n",
        "// vbody " + a + "\n", "// vbody " + b + "\n",
        "}",
    });
}

std::string twoComponentFragmentText(const std::string& a, const std::string& b) {
    // Fragment places: declarations after outColor, bodies after modFrag is set, and out-colour
    // modifications after outColor = vec4(1), so a modification sees the constant and can change
    // it.
    return joinLines({
        "#version 150\n", "in vec3 fragVert;\n", "in vec3 fragNormal;\n", "in vec4 fragColor;\n",
        "in vec2 fragUV;\n", "out vec4 outColor;\n",
        "// fdecl " + a + "\n", "// fdecl " + b + "\n",
        "void main(){\n", "vec4 modFrag = fragColor;\n",
        "// fbody " + a + "\n", "// fbody " + b + "\n",
        "outColor = vec4(1);\n",
        "// mod " + a + "\n", "// mod " + b + "\n",
        "}",
    });
}

// Both orders are tried to show that the result follows the list order rather than the tags.
// configureUniforms asks each component to upload in that same order.
TEST(ComponentShaderText, ListOrderShowsAtEveryPlaceAndInTheUploads) {
    for (const auto& order : std::vector<std::vector<std::string>>{{"A", "B"}, {"B", "A"}}) {
        std::vector<std::string> events;
        ComponentShaderBase shader(false);
        // The shader takes the components, and its destructor deletes them, so no delete appears
        // here.
        for (const std::string& tag : order) shader.components.push_back(new TaggedComponent(&shader, tag, &events));
        EXPECT_EQ(shader.buildVertexShaderText(), twoComponentVertexText(order[0], order[1]));
        EXPECT_EQ(shader.buildFragmentShaderText(), twoComponentFragmentText(order[0], order[1]));

        shader.configureUniforms(nullptr, nullptr, nullptr);
        EXPECT_EQ(events, (std::vector<std::string>{"upload " + order[0], "upload " + order[1]}));
    }
}

// Minimal geometry stage: its vertex texts are fixed markers and its clean only counts calls.
class TestGeometry : public GeometryShaderComponent {
public:
    std::string getGeometryShader() override { return "geometry stage"; }
    std::string getVertexDeclarations() override { return "// geo decl\n"; }
    std::string getVertexBody() override { return "// geo body\n"; }
    void clean(MatrixStack*, RenderOptions*, NodeRenderable*) override { ++cleans; }
    int cleans = 0;
};

// With a geometry component, the vertex stage writes the ...Geo names, so the geometry stage sits
// between vertex outputs and fragment inputs. Its declarations come before the list's and its body
// after the list's; the fragment text keeps the plain names. compileShader takes the geometry text
// from getGeometryShader and switches the stage on.
TEST(ComponentShaderText, GeometryComponentRenamesTheVertexOutputsOnly) {
    std::vector<std::string> events;
    TestGeometry geometry;
    ComponentShaderBase shader(false);
    // Set by pointer, apart from the components list; the local is declared before the shader and
    // so outlives it.
    shader.geometryComponent = &geometry;
    shader.components.push_back(new TaggedComponent(&shader, "A", &events));

    const std::string expectedVertex = joinLines({
        "#version 150\n", "in vec3 aVertexPosition;\n", "in vec4 aVertexColor;\n",
        "in vec3 aVertexNormals;\n", "in vec2 aVertexUVs;\n", "out vec3 fragVertGeo;\n",
        "out vec3 fragNormalGeo;\n", "out vec4 fragColorGeo;\n", "out vec2 fragUVGeo;\n",
        "// geo decl\n", "// vdecl A\n",
        "void main(){\n", "\tfragVertGeo= aVertexPosition;\n", "\tfragNormalGeo = aVertexNormals;\n",
        "\tfragColorGeo= aVertexColor;\n", "\tfragUVGeo = aVertexUVs;\n",
        "// vbody A\n", "// geo body\n",
        "}",
    });
    EXPECT_EQ(shader.buildVertexShaderText(), expectedVertex);
    EXPECT_EQ(shader.buildFragmentShaderText().find("Geo"), std::string::npos);

    shader.compileShader();
    EXPECT_TRUE(shader.hasGeometryShader);
    EXPECT_EQ(shader.geomSource, "geometry stage");
    EXPECT_EQ(shader.vertSource, expectedVertex);

    // With the shader clean, its own upload is skipped, yet the geometry component's clean still
    // runs once.
    shader.dirty = false;
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(geometry.cleans, 1);
}

// compileShader only assembles and stores the texts and sets isCompiled. dirty stays set and
// loaded stays false, since the program is made at load, and no component uploads.
TEST(ComponentShaderText, CompileStoresTheTextsWithoutGL) {
    std::vector<std::string> events;
    ComponentShaderBase shader(false);
    shader.components.push_back(new TaggedComponent(&shader, "A", &events));
    shader.components.push_back(new TaggedComponent(&shader, "B", &events));
    shader.compileShader();
    EXPECT_TRUE(shader.isCompiled);
    EXPECT_TRUE(shader.dirty);
    EXPECT_FALSE(shader.loaded);
    EXPECT_FALSE(shader.hasGeometryShader);
    EXPECT_EQ(shader.vertSource, twoComponentVertexText("A", "B"));
    EXPECT_EQ(shader.fragSource, twoComponentFragmentText("A", "B"));
    EXPECT_TRUE(events.empty());
}

// ---------------------------------------------------------------- the two dirty levels

class DirtyProtocol : public ::testing::Test {
protected:
    // Three components are compiled and cleaned once, then their counters are zeroed, so each test
    // starts with a clean shader, clean components and counts of 0.
    void SetUp() override {
        for (const char* tag : {"A", "B", "C"}) {
            auto* component = new TaggedComponent(&shader, tag, nullptr);
            shader.components.push_back(component);
            parts.push_back(component);
        }
        shader.compileShader();
        // Settle: the first clean after construction uploads everything.
        shader.clean(nullptr, nullptr, nullptr);
        // That first clean gives each component two uploads, one per dirty level, as the
        // fresh-shader test below shows.
        for (TaggedComponent* part : parts) part->uploads = 0;
    }
    // Upload counts in list order, so they can be compared with one vector.
    std::vector<int> uploads() const {
        std::vector<int> counts;
        for (const TaggedComponent* part : parts) counts.push_back(part->uploads);
        return counts;
    }
    // Built with autoRelease off and declared before parts; the shader owns the components, while
    // parts only observes them.
    ComponentShaderBase shader{false};
    std::vector<TaggedComponent*> parts;
};

// Two cleans with nothing dirty leave every count at 0.
TEST_F(DirtyProtocol, CleanShaderUploadsNothing) {
    EXPECT_FALSE(shader.dirty);
    shader.clean(nullptr, nullptr, nullptr);
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(uploads(), (std::vector<int>{0, 0, 0}));
}

// A dirty shader uploads every component once and clears its flag; a second clean adds nothing.
TEST_F(DirtyProtocol, DirtyShaderUploadsEveryComponentOnce) {
    shader.makeDirty();
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(uploads(), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(shader.dirty);
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(uploads(), (std::vector<int>{1, 1, 1}));
}

// A dirty component uploads on its own while the shader stays clean, then clears its flag so the
// next clean skips it.
TEST_F(DirtyProtocol, DirtyComponentUploadsItselfOnly) {
    parts[1]->dirty = true;
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(uploads(), (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(parts[1]->dirty);
    shader.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(uploads(), (std::vector<int>{0, 1, 0}));
}

// A component's makeDirty also sets its shader's flag, so the next clean runs both levels.
TEST_F(DirtyProtocol, MakeDirtyOnAComponentMarksItsShaderToo) {
    parts[2]->makeDirty();
    EXPECT_TRUE(shader.dirty);
    EXPECT_TRUE(parts[2]->dirty);
    shader.clean(nullptr, nullptr, nullptr);
    // Everyone through the shader level, and the marked one once more through its own.
    EXPECT_EQ(uploads(), (std::vector<int>{1, 1, 2}));
}

// The shader and a new component both start dirty, so the first clean uploads the component twice,
// not once, and clears both flags.
TEST_F(DirtyProtocol, FreshShaderUploadsAllAtShaderAndComponentLevel) {
    ComponentShaderBase fresh(false);
    auto* a = new TaggedComponent(&fresh, "A", nullptr);
    fresh.components.push_back(a);
    fresh.compileShader();
    fresh.clean(nullptr, nullptr, nullptr);
    EXPECT_EQ(a->uploads, 2);
    EXPECT_FALSE(a->dirty);
    EXPECT_FALSE(fresh.dirty);
}

// With a null shader, makeDirty sets only the component's own flag.
TEST(ShaderComponent, MakeDirtyWithoutShaderMarksOnlyItself) {
    TaggedComponent orphan(nullptr, "A", nullptr);
    orphan.dirty = false;
    orphan.makeDirty();
    EXPECT_TRUE(orphan.dirty);
}

// The shader was never loaded, yet unload still unloads each component and marks it and the shader
// dirty, printing nothing.
TEST(ComponentShaderBase, UnloadWhileNotLoadedStillMarksEverythingDirty) {
    ComponentShaderBase shader(false);
    auto* a = new TaggedComponent(&shader, "A", nullptr);
    shader.components.push_back(a);
    // Loaded and cleaned by hand so the unload's effect on both flags can be seen.
    a->load();
    a->dirty = false;
    testing::internal::CaptureStdout();
    shader.unload();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(a->loaded);
    EXPECT_TRUE(a->dirty);
    EXPECT_TRUE(shader.dirty);
}

// Deleting the shader deletes its components from the back of the list to the front, as each
// TaggedComponent records when destroyed.
TEST(ComponentShaderBase, DestructionDeletesComponentsLastFirst) {
    std::vector<std::string> events;
    auto* shader = new ComponentShaderBase(true);
    for (const char* tag : {"A", "B", "C"}) shader->components.push_back(new TaggedComponent(shader, tag, &events));
    delete shader;
    EXPECT_EQ(events, (std::vector<std::string>{"delete C", "delete B", "delete A"}));
}

// ---------------------------------------------------------------- NodeShadable

class Shadable : public NodeShadable {
public:
    using NodeShadable::NodeShadable;
};

// applyShader always writes options.shader: the override when one is set, otherwise the node's own
// shader, even when that is null, so a previous value never survives.
TEST(NodeShadable, AppliesTheOverrideBeforeItsOwnShader) {
    Shader own(false);
    Shader pass(false);
    Shader previous(false);
    RenderOptions options;

    Shadable node(&own);
    options.shader = &previous;
    node.applyShader(&options);
    EXPECT_EQ(options.shader, &own);

    options.overrideShader = &pass;
    node.applyShader(&options);
    EXPECT_EQ(options.shader, &pass);

    Shadable bare(nullptr);
    options.overrideShader = nullptr;
    options.shader = &previous;
    bare.applyShader(&options);
    EXPECT_EQ(options.shader, nullptr);
}

// Each NodeShadable adds one reference for its lifetime. When the last one goes, an autoRelease
// shader is deleted together with its components, while a shader without autoRelease only drops to
// 0.
TEST(NodeShadable, HoldsOneReferenceAndReleasesIt) {
    std::vector<std::string> events;
    // Allocated with new because the last holder deletes it; no delete appears here.
    auto* shared = new ComponentShaderBase(true);
    shared->components.push_back(new TaggedComponent(shared, "A", &events));
    {
        Shadable first(shared);
        {
            Shadable second(shared);
            EXPECT_EQ(shared->referenceCount, 2);
        }
        EXPECT_EQ(shared->referenceCount, 1);
        EXPECT_TRUE(events.empty());
    }
    // The last holder's release deleted the auto-release shader and its component.
    EXPECT_EQ(events, (std::vector<std::string>{"delete A"}));

    Shader kept(false);
    {
        Shadable holder(&kept);
    }
    EXPECT_EQ(kept.referenceCount, 0);  // released, but kept: no auto-release
}

}  // namespace
