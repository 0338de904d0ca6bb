// Mesh entities, planes and sprites against a GL context: what they draw, the shader they
// hand down, the references they hold and the texture rectangles of sprites.
#include "engine/core/Log.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/RenderOptions.h"
#include "engine/core/Step.h"
#include "engine/core/Transform.h"
#include "engine/graphics/FrameBufferInterface.h"
#include "engine/graphics/MeshEntity.h"
#include "engine/graphics/Plane.h"
#include "engine/graphics/PlaneMesh.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteSheetAnimation.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/shader/ComponentShaderBase.h"
#include "engine/graphics/shader/ShaderComponent.h"
#include "OffscreenTarget.h"
#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::GLTest;

namespace {

using Bytes = std::vector<unsigned char>;
using velk::test::OffscreenTarget;

// Passes the position through; writes the vertex colour, or a fixed colour when given.
class FlatColour : public ShaderComponent {
public:
    // A non-empty colour is GLSL pasted into the output line, so "vec4(1.0, 0.0, 1.0, 1.0)" gives
    // outColor = vec4(1.0, 0.0, 1.0, 1.0); an empty one leaves outColor as modFrag.
    FlatColour(ComponentShaderBase* shader, std::string colour = "") : ShaderComponent(shader), colour(std::move(colour)) {}
    std::string getVertexDeclarations() override { return ""; }
    std::string getFragmentDeclarations() override { return ""; }
    // Positions reach clip space unchanged, so nothing in the matrix stack moves what is drawn.
    std::string getVertexBody() override { return "gl_Position = vec4(aVertexPosition, 1.0);\n"; }
    std::string getFragmentBody() override { return ""; }
    std::string getOutColorMod() override {
        return colour.empty() ? "outColor = modFrag;\n" : "outColor = " + colour + ";\n";
    }
    // Nothing to set, since neither text declares a uniform.
    void configureUniforms(MatrixStack*, RenderOptions*, NodeRenderable*) override {}
    std::string colour;
};

// Returns a compiled shader holding one FlatColour component; the caller owns it and must delete
// it.
ComponentShaderBase* flatShader(const std::string& colour = "") {
    auto* shader = new ComponentShaderBase(false);
    shader->components.push_back(new FlatColour(shader, colour));
    shader->compileShader();
    return shader;
}

// Records the shader that the pass hands it.
class SpyMesh : public MeshInterface {
public:
    // A quad with corners at ±1 in x and y, which fills the whole target under FlatColour; its
    // colour 0.2, 0.6, 0.4 reads back as 51, 153, 102 (0.2 × 255 = 51).
    SpyMesh() : MeshInterface(GL_QUADS) {
        const float r = 0.2f, g = 0.6f, b = 0.4f;
        pushVert({-1, 1, 0, r, g, b, 1});
        pushVert({1, 1, 0, r, g, b, 1});
        pushVert({1, -1, 0, r, g, b, 1});
        pushVert({-1, -1, 0, r, g, b, 1});
    }
    // Records options->shader at the moment of the call, which is the shader the entity chose for
    // its mesh, then draws normally.
    void render(MatrixStack* stack, RenderOptions* options) override {
        seen.push_back(options->shader);
        MeshInterface::render(stack, options);
    }
    std::vector<Shader*> seen;
};

// MESH_COLOUR is SpyMesh's vertex colour in bytes; CLEAR is the target before anything is drawn.
const Bytes MESH_COLOUR = {51, 153, 102, 255};
const Bytes MAGENTA = {255, 0, 255, 255};
const Bytes CLEAR = {0, 0, 0, 0};

class EntityTest : public GLTest {
protected:
    // Each test gets a fresh flat shader and an 8 × 8 target, both deleted in TearDown before the
    // GL context goes.
    void SetUp() override {
        GLTest::SetUp();
        shader = flatShader();
        target = new OffscreenTarget(8, 8);
    }
    void TearDown() override {
        delete target;
        delete shader;
        GLTest::TearDown();
    }

    // The colour of every pixel after drawing node into the cleared target; the
    // pixel (the same everywhere) or an empty record when they differ.
    Bytes draw(NodeRenderable* node) {
        // The readback is compared with the first pixel filled out to 64, the 8 × 8 pixel count,
        // so a pixel comes back only when the whole target is that one colour.
        const Bytes pixels = target->draw(node, &stack, &options);
        Bytes first(pixels.begin(), pixels.begin() + 4);
        if (pixels != OffscreenTarget::filled(first, 64)) first.clear();
        return first;
    }

    ComponentShaderBase* shader = nullptr;
    OffscreenTarget* target = nullptr;
    RenderOptions options;
    MatrixStack stack;
};

// The entity draws with its own shader unless the pass sets overrideShader, and afterwards
// options.shader holds whatever the pass held before.
TEST_F(EntityTest, DrawsWithItsShaderOrTheOverrideAndPutsThePassShaderBack) {
    auto* mesh = new SpyMesh();
    MeshEntity entity(mesh, shader);
    ComponentShaderBase* magenta = flatShader("vec4(1.0, 0.0, 1.0, 1.0)");
    // The override is loaded and the mesh's attributes are configured for it by hand, ahead of its
    // use.
    magenta->load();
    mesh->configureDefaultVertexAttributes(magenta);
    Shader* const passShader = magenta;  // any value the pass held before

    options.shader = passShader;
    EXPECT_EQ(draw(&entity), MESH_COLOUR);
    EXPECT_EQ(options.shader, passShader);

    // With an override set, the mesh sees the override instead of the entity's shader.
    options.overrideShader = magenta;
    options.shader = nullptr;
    EXPECT_EQ(draw(&entity), MAGENTA);
    EXPECT_EQ(options.shader, nullptr);
    ASSERT_EQ(mesh->seen.size(), 2u);
    EXPECT_EQ(mesh->seen[0], shader);
    EXPECT_EQ(mesh->seen[1], magenta);

    // Hidden: no draw and the options untouched.
    options.overrideShader = nullptr;
    // A hidden entity draws nothing and never reaches the mesh, so seen stays at two entries.
    entity.visible = false;
    EXPECT_EQ(draw(&entity), CLEAR);
    EXPECT_EQ(options.shader, nullptr);
    EXPECT_EQ(mesh->seen.size(), 2u);
    // magenta belongs to the test; the fixture's shader goes in TearDown.
    delete magenta;
    expectNoGLError("entity draw");
}

// The constructor takes one reference, setting the same shader again takes none, switching gives
// the old one back, and nullptr only gives back.
TEST_F(EntityTest, SetShaderCountsReferences) {
    ComponentShaderBase* other = flatShader();
    auto* entity = new MeshEntity(new SpyMesh(), shader);
    ASSERT_EQ(shader->referenceCount, 1);

    entity->setShader(shader);
    EXPECT_EQ(shader->referenceCount, 1) << "the same shader again";
    entity->setShader(other);
    EXPECT_EQ(shader->referenceCount, 0);
    EXPECT_EQ(other->referenceCount, 1);
    EXPECT_EQ(entity->shader, other);
    entity->setShader(nullptr);
    EXPECT_EQ(other->referenceCount, 0);
    EXPECT_EQ(entity->shader, nullptr);

    // A shader not assembled from components is refused and changes nothing.
    entity->setShader(shader);
    // Built from source rather than from components, so setShader refuses it.
    Shader plain("void main(){}", "void main(){}", false);
    {
        // Within this scope a fatal stop arrives as a FatalError, so its message can be checked.
        FatalCatcher catcher;
        try {
            entity->setShader(&plain);
            ADD_FAILURE() << "no fatal stop";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "shader not compiled; cannot setShader");
        }
    }
    // After the refusal the entity keeps its shader and its count, and plain is never counted.
    EXPECT_EQ(entity->shader, shader);
    EXPECT_EQ(plain.referenceCount, 0);
    EXPECT_EQ(shader->referenceCount, 1);
    delete entity;
    EXPECT_EQ(shader->referenceCount, 0);
    delete other;
}

// On an entity that is already loaded, setShader has to load the new shader and enable its colour
// attribute on the mesh's vertex array.
TEST_F(EntityTest, SetShaderOnALoadedEntityConnectsTheNewShader) {
    MeshEntity entity(new SpyMesh(), shader);
    entity.load();
    ASSERT_EQ(draw(&entity), MESH_COLOUR);

    // Never loaded before: the entity's own load would not run again on a loaded entity.
    ComponentShaderBase* other = flatShader();
    entity.setShader(other);
    EXPECT_TRUE(other->loaded);
    EXPECT_NE(other->programId, 0u);
    EXPECT_EQ(draw(&entity), MESH_COLOUR);
    // Checked only when the program kept the colour attribute; a location of -1 means it has none.
    if (other->aVertexColorLocation >= 0) {
        glBindVertexArray(entity.mesh->vaoId);
        GLint enabled = 0;
        glGetVertexAttribiv(static_cast<GLuint>(other->aVertexColorLocation), GL_VERTEX_ATTRIB_ARRAY_ENABLED,
                            &enabled);
        glBindVertexArray(0);
        EXPECT_EQ(enabled, GL_TRUE);
    }
    // Clearing the shader first gives back the entity's reference, so the entity never holds a
    // deleted shader.
    entity.setShader(nullptr);
    delete other;
}

// A second load must not make a new vertex array, unload frees the mesh and the shader program,
// and the reload must draw again.
TEST_F(EntityTest, ReloadWiresTheNewVertexArray) {
    MeshEntity entity(new SpyMesh(), shader);
    entity.load();
    const GLuint vao = entity.mesh->vaoId;
    entity.load();
    EXPECT_EQ(entity.mesh->vaoId, vao) << "a second load keeps the vertex array";
    EXPECT_TRUE(entity.childTransform->loaded);

    entity.unload();
    EXPECT_FALSE(entity.loaded);
    EXPECT_FALSE(entity.mesh->loaded);
    EXPECT_FALSE(shader->loaded);
    EXPECT_EQ(shader->programId, 0u);

    entity.load();
    EXPECT_TRUE(entity.loaded);
    // glIsVertexArray confirms that the name left by the reload is a live vertex array.
    EXPECT_TRUE(glIsVertexArray(entity.mesh->vaoId));
    EXPECT_EQ(draw(&entity), MESH_COLOUR) << "the new vertex array is wired to the reloaded shader";
    expectNoGLError("reload");
}

TEST_F(EntityTest, DestructionGivesBackBothReferences) {
    auto* mesh = new SpyMesh();
    // With autoRelease off the mesh outlives its last reference, so its count can still be read
    // once the entity is gone, and the test deletes it itself.
    mesh->autoRelease = false;
    auto* entity = new MeshEntity(mesh, shader);
    EXPECT_EQ(mesh->referenceCount, 1);
    EXPECT_EQ(shader->referenceCount, 1);
    // The mesh hangs under meshTransform as its only child.
    EXPECT_EQ(entity->meshTransform->children.size(), 1u);
    EXPECT_EQ(entity->meshTransform->children[0], mesh);
    delete entity;
    EXPECT_EQ(mesh->referenceCount, 0);
    EXPECT_EQ(shader->referenceCount, 0);
    delete mesh;
}

TEST_F(EntityTest, WithoutAShaderItWarns) {
    // Set back to false at the end so that later tests warn normally.
    Log::throwOnWarn = true;  // makes the warning observable
    FatalCatcher catcher;
    for (bool withShader : {false, true}) {
        try {
            // The third argument is false, and both passes, with and without a shader, expect the
            // same warning text.
            MeshEntity entity(new SpyMesh(), withShader ? shader : nullptr, false);
            ADD_FAILURE() << "no warning, shader given: " << withShader;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "Shader was nullptr - Vertex attributes not configured");
        }
    }
    Log::throwOnWarn = false;
}

// Corners run clockwise from the top-left, with v at 0 on the top edge and 1 on the bottom, so v
// runs opposite to y.
TEST_F(EntityTest, PlaneCornersAndTextureCoordinates) {
    Plane plane({-0.5f, -0.5f, 0.f}, 1.f);
    EXPECT_EQ(plane.getTypeName(), "Plane");
    EXPECT_EQ(plane.shader, nullptr);
    EXPECT_TRUE(plane.mesh->dirty);
    const float expected[4][4] = {{0, 1, 0, 0}, {1, 1, 1, 0}, {1, 0, 1, 1}, {0, 0, 0, 1}};  // x, y, u, v
    ASSERT_EQ(plane.mesh->vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = plane.mesh->vertices[i];
        EXPECT_FLOAT_EQ(v.x, expected[i][0]) << "vertex " << i;
        EXPECT_FLOAT_EQ(v.y, expected[i][1]) << "vertex " << i;
        EXPECT_FLOAT_EQ(v.z, 0.f) << "vertex " << i;
        EXPECT_FLOAT_EQ(v.u, expected[i][2]) << "vertex " << i;
        EXPECT_FLOAT_EQ(v.v, expected[i][3]) << "vertex " << i;
    }
    Plane moved({1.f, 2.f, 3.f}, 4.f);
    EXPECT_FLOAT_EQ(moved.mesh->vertices[0].x, -3.f);
    EXPECT_FLOAT_EQ(moved.mesh->vertices[0].y, 0.f);
    EXPECT_FLOAT_EQ(moved.mesh->vertices[2].x, 1.f);
    EXPECT_FLOAT_EQ(moved.mesh->vertices[2].y, -4.f);
    EXPECT_FLOAT_EQ(moved.mesh->vertices[2].z, -3.f);

    // Once a shader is set the plane draws (white vertices; this shader ignores matrices).
    Plane cover({0.f, 0.f, 0.f}, 2.f);
    // A plane starts without a shader and draws nothing until one is set.
    EXPECT_EQ(draw(&cover), CLEAR) << "no shader, nothing drawn";
    cover.setShader(shader);
    EXPECT_EQ(draw(&cover), Bytes({255, 255, 255, 255}));
}

// ---- sprites ---------------------------------------------------------------------------

class SpriteTest : public EntityTest {
protected:
    // A texture object for bookkeeping only: never loaded.
    static Texture* sheet() { return new Texture("sheet.png", false, false, false); }
    // Checks u and v of all four corners against a 4 × 2 table, naming the case and the corner on
    // failure.
    static void expectUvs(const Sprite& sprite, const float (&uv)[4][2], const std::string& what) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(sprite.mesh->vertices[i].u, uv[i][0]) << what << " vertex " << i;
            EXPECT_FLOAT_EQ(sprite.mesh->vertices[i].v, uv[i][1]) << what << " vertex " << i;
        }
    }
    // Tests set its deltaTime before they call update.
    Step step;
};

// update leaves the texture rectangle alone both with no current animation and with one whose
// playAnimation is off, and no sheet is attached to the mesh.
TEST_F(SpriteTest, WithoutACurrentAnimationNothingChanges) {
    Sprite sprite(shader);
    const std::vector<Vertex> before = sprite.mesh->vertices;
    // Once stored in the sprite's map, the animation is deleted along with the sprite.
    auto* animation = new SpriteSheetAnimation(nullptr, {{0.25f, 0.5f, 0.25f, 0.5f}}, 0.1f);
    sprite.animations["walk"] = animation;
    sprite.update(&step);
    sprite.currentAnimation = animation;
    sprite.playAnimation = false;
    sprite.update(&step);
    ASSERT_EQ(sprite.mesh->vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sprite.mesh->vertices[i].u, before[i].u);
        EXPECT_EQ(sprite.mesh->vertices[i].v, before[i].v);
    }
    EXPECT_TRUE(sprite.mesh->textures.empty());
}

// A frame rectangle is x, y, width, height in texture space: {0.25, 0.5, 0.25, 0.5} spans u
// 0.25..0.5 and v 0.5..1, with corners 0 and 1 at v = 1 and corners 2 and 3 at v = 0.5.
TEST_F(SpriteTest, TheCurrentFrameSetsTheTextureRectangleAndTheSheet) {
    Texture* first = sheet();
    Texture* second = sheet();
    auto* owned = new Sprite(shader);
    Sprite& sprite = *owned;
    auto* walk = new SpriteSheetAnimation(first, {{0.25f, 0.5f, 0.25f, 0.5f}, {0.f, 0.f, 0.5f, 0.25f}}, 1.f);
    auto* jump = new SpriteSheetAnimation(second, {{0.f, 0.f, 1.f, 1.f}}, 1.f);
    sprite.animations["walk"] = walk;
    sprite.animations["jump"] = jump;
    // Each animation holds one reference on its sheet from the start.
    EXPECT_EQ(first->referenceCount, 1);

    sprite.currentAnimation = walk;
    // dirty is cleared so the check below shows that update marked the mesh.
    sprite.mesh->dirty = false;
    // At one second per frame, the first half-second step stays on frame 0 and the second,
    // reaching a full second, moves on to frame 1.
    step.deltaTime = 0.5;
    sprite.update(&step);
    EXPECT_TRUE(sprite.mesh->dirty);
    expectUvs(sprite, {{0.25f, 1.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {0.25f, 0.5f}}, "first frame");
    ASSERT_EQ(sprite.mesh->textures.size(), 1u);
    EXPECT_EQ(sprite.mesh->textures[0], first);
    EXPECT_EQ(first->referenceCount, 2) << "the mesh holds one";

    sprite.update(&step);  // a whole second: the next frame
    expectUvs(sprite, {{0.f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.f}, {0.f, 0.f}}, "second frame");
    EXPECT_EQ(first->referenceCount, 2) << "the same sheet is not taken again";

    // Switching animation swaps the mesh's sheet: the new sheet gains the mesh's reference and the
    // old one drops back to the single reference its animation holds.
    sprite.currentAnimation = jump;
    sprite.update(&step);
    ASSERT_EQ(sprite.mesh->textures.size(), 1u);
    EXPECT_EQ(sprite.mesh->textures[0], second);
    EXPECT_EQ(second->referenceCount, 2);
    EXPECT_EQ(first->referenceCount, 1) << "the replaced sheet is released";
    expectUvs(sprite, {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}}, "whole sheet");

    // A frame index past the frames is a fatal stop.
    jump->currentFrame = 1;
    // A large secondsPerFrame keeps the half-second step from moving the frame index before the
    // index is read.
    jump->secondsPerFrame = 1000.f;
    {
        FatalCatcher catcher;
        EXPECT_THROW(sprite.update(&step), FatalError);
    }
    jump->currentFrame = 0;
    EXPECT_NO_THROW(sprite.update(&step));

    delete owned;  // deletes both animations; the mesh gives its sheet back
    EXPECT_EQ(first->referenceCount, 0);
    EXPECT_EQ(second->referenceCount, 0);
    // The textures go last, once every reference to them has been given back.
    delete first;
    delete second;
}

}  // namespace
