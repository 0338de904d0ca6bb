// Scenarios made for real, on the virtual display with a font library and the silent sound
// device: the staged content file, repeated ids, and nothing left alive after deletion.
#include "engine/audio/NodeOpenAL.h"
#include "engine/audio/OpenAL_Buffer.h"
#include "engine/audio/OpenAL_Source.h"
#include "engine/audio/OpenAL_SoundSimple.h"
#include "engine/audio/OpenAL_SoundStream.h"
#include "engine/core/Log.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Glyph.h"
#include "engine/graphics/GlyphTexture.h"
#include "engine/graphics/Texture.h"
#include "engine/scenario/AssetAudio.h"
#include "engine/scenario/AssetFont.h"
#include "engine/scenario/AssetTexture.h"
#include "engine/scenario/AssetTextureSampler.h"
#include "engine/scenario/Scenario.h"
#include "graphics/FontTestSupport.h"
#include "support/GLContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <string>
#include <cctype>
#include <vector>

namespace {

using velk::test::GLTest;
using velk::test::ScopedChdir;
using velk::test::ScopedFreeType;
using velk::test::TempDir;

// The listener is a plain function, so the warnings go to a file-scope list, cleared before each
// test.
std::vector<std::string> warnings;
void hear(velk::LogLevel level, const std::string& message) {
    if (level == velk::LogLevel::Warning) warnings.push_back(message);
}

// Hears the log's warnings and makes errors fatal, as the program does.
class ScenarioTest : public GLTest {
protected:
    // The listener and fatal errors are set after the base SetUp, and TearDown undoes them in
    // reverse order, shutting the sound device before the GL teardown.
    void SetUp() override {
        GLTest::SetUp();
        warnings.clear();
        velk::setLogListener(&hear);
        Log::throwOnError = true;
    }
    void TearDown() override {
        Log::throwOnError = false;
        velk::setLogListener(nullptr);
        NodeOpenAL::destroyOpenAL();
        GLTest::TearDown();
    }
    ScopedFreeType freetype;
};

// Reads only the header's frame count and closes the file at once; a whole-file sound is expected
// to hold one sample per frame.
sf_count_t framesOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) sf_close(file);
    return info.frames;
}

// A missing glyph gives -1.
long advanceOf(Font* font, wchar_t c) {
    Glyph* glyph = font->getMeshInterfaceForChar(c);
    return glyph != nullptr ? glyph->advance.x : -1;
}

TEST_F(ScenarioTest, StagedContentLoadsWithItsOwnAssets) {
    // The scenario file and its assets are named by paths relative to the runtime directory, so
    // the test runs from there.
    ScopedChdir runtime(VELK_RUNTIME_DIR);
    // The live node count before loading; after deletion it must come back to this value.
    const int alive = NodeContent::liveCount();
    // The scenario is held in the global gameScenario, which the deletion below is expected to
    // reset to null.
    gameScenario = new Scenario("assets/scenario.json");
    Scenario* scenario = gameScenario;

    // The defaults are the substitutes, and each says so.
    const std::vector<std::string> expected = {
        "Loaded texture without a src: Zumbrel substitution in effect.",
        "Could not parse texture sampler definition, using zumbrel default",
        "Loaded audio without a src: SCENE substitution in effect.",
        "Loaded font without a src: Open Sans substitution in effect.",
    };
    // The whole list is compared, so the order is checked too: texture, sampler, audio, then font
    // substitutes.
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(scenario->defaultTexture->texture->src, "assets/engine basics/img_zumbrel.jpg");
    EXPECT_EQ(scenario->defaultTexture->texture->width, 256);
    const TextureSampler* cell = scenario->defaultTextureSampler->textureSampler;
    EXPECT_EQ(cell->texture->src, "assets/engine basics/img_zumbrel.jpg");
    EXPECT_TRUE(cell->texture->loaded);
    EXPECT_EQ(cell->width, 256.0f);
    EXPECT_EQ(cell->u, 0.0f);
    // The default sound is played whole and its buffer holds samples.
    EXPECT_GT(dynamic_cast<OpenAL_SoundSimple*>(scenario->defaultAudio->sound)->source->buffer->numSamples, 0);
    EXPECT_EQ(scenario->defaultFont->font->size, 24);

    // The drum screen's own assets.
    for (const char* id : {"SNARE", "KICK", "RIDE"}) {
        AssetAudio* asset = Scenario::getAudio(id);
        ASSERT_NE(asset, scenario->defaultAudio) << id;
        auto* sound = dynamic_cast<OpenAL_SoundSimple*>(asset->sound);
        ASSERT_NE(sound, nullptr) << id << " is played whole";
        // The id is lowercased with its path, so "SNARE" is compared with assets/audio/snare.wav.
        std::string file = std::string("assets/audio/") + id + ".wav";
        for (char& c : file) c = static_cast<char>(std::tolower(c));
        EXPECT_EQ(sound->source->buffer->numSamples, framesOf(file)) << id;
    }
    AssetFont* courier = Scenario::getFont("COURIER");
    ASSERT_NE(courier, scenario->defaultFont);
    Glyph* glyph = courier->font->getMeshInterfaceForChar(L'W');
    ASSERT_NE(glyph, nullptr);
    GlyphTexture* glyphTexture = courier->font->getTextureForChar(L'W');
    // The glyph has been drawn into a texture of real width that GL knows.
    EXPECT_GT(glyphTexture->width, 8);
    EXPECT_TRUE(glIsTexture(glyphTexture->textureId));
    // A typewriter face: every character advances alike, unlike the substitute's.
    EXPECT_EQ(advanceOf(courier->font, L'i'), advanceOf(courier->font, L'W'));
    EXPECT_NE(advanceOf(scenario->defaultFont->font, L'i'), advanceOf(scenario->defaultFont->font, L'W'));
    AssetTexture* logo = Scenario::getTexture("LOGO");
    ASSERT_NE(logo, scenario->defaultTexture);
    EXPECT_EQ(logo->texture->width, 128);
    EXPECT_EQ(logo->texture->channels, 4);
    EXPECT_TRUE(glIsTexture(logo->texture->textureId));

    // An absent id gives the default and adds nothing.
    EXPECT_EQ(Scenario::getTexture("NO_SUCH"), scenario->defaultTexture);
    EXPECT_EQ(Scenario::getTexture("NO_SUCH"), scenario->defaultTexture);
    // An id of another type also misses: LOGO is a texture, not a sound.
    EXPECT_EQ(Scenario::getAudio("LOGO"), scenario->defaultAudio);
    EXPECT_EQ(scenario->textures.size(), 1u);
    // Five, one for each id looked up above: three sounds, the font and the logo.
    EXPECT_EQ(scenario->assets.size(), 5u);
    expectNoGLError("staged content");

    // The names are kept before the delete, since the objects holding them go with it.
    const GLuint logoId = logo->texture->textureId;
    const GLuint glyphId = glyphTexture->textureId;
    delete scenario;
    EXPECT_EQ(gameScenario, nullptr);
    EXPECT_EQ(NodeContent::liveCount(), alive);
    // Deleting the scenario releases its GL textures, the font's glyph texture among them.
    EXPECT_FALSE(glIsTexture(logoId));
    EXPECT_FALSE(glIsTexture(glyphId));
}

TEST_F(ScenarioTest, RepeatedIdsAndSamplersLeaveNothingBehind) {
    TempDir dir;
    ScopedChdir here(dir.path());
    const std::filesystem::path staged = std::filesystem::path(VELK_RUNTIME_DIR) / "assets";
    std::filesystem::create_directories("assets/textures/sheets");
    // The link lets the substitutes resolve their paths in the temporary tree.
    std::filesystem::create_directory_symlink(staged / "engine basics", "assets/engine basics");
    std::filesystem::copy_file(staged / "textures/logo.png", "assets/textures/a.png");
    std::filesystem::copy_file(staged / "engine basics/cursor.png", "assets/textures/sheets/b.png");
    velk::test::writeWholeFile("assets/textures/sheets/cell.json", "{\"t\": \"b.png\", \"u\": 8, \"w\": 16, \"h\": 24}");
    velk::test::writeWholeFile("assets/scenario.json", R"({"assets": [
        {"id": "A", "type": "texture", "src": "a.png"},
        {"id": "A", "type": "texture", "src": "sheets/b.png"},
        {"id": "X", "type": "texture", "src": "a.png"},
        {"id": "X", "type": "font"},
        {"id": "S", "type": "textureSampler", "src": "sheets/cell.json"},
        {"id": "S", "type": "textureSampler", "src": "missing.json"},
        {"id": "N", "type": "audio"},
        {"id": "N", "type": "audio", "stream": true}
    ]})");

    const int alive = NodeContent::liveCount();
    auto* scenario = new Scenario("assets/scenario.json");
    gameScenario = scenario;
    // Each of the eight entries stays alive even when a later one displaces it, beside the four
    // defaults and one further node.
    EXPECT_EQ(NodeContent::liveCount(), alive + 1 + 4 + 8);

    // The later object of an id wins in each map it enters.
    AssetTexture* a = Scenario::getTexture("A");
    // Both A entries are textures, so the second replaces the first; textures then holds A and X,
    // and assets holds A, X, S and N.
    EXPECT_EQ(a->texture->src, "assets/textures/sheets/b.png");
    EXPECT_EQ(scenario->textures.size(), 2u);
    EXPECT_EQ(scenario->assets.size(), 4u);
    AssetTexture* x = Scenario::getTexture("X");
    EXPECT_EQ(x->texture->src, "assets/textures/a.png");
    AssetFont* xFont = Scenario::getFont("X");
    EXPECT_NE(xFont, scenario->defaultFont);
    // In the shared map, X is the font, the later of its two entries.
    EXPECT_EQ(scenario->assets.at("X"), xFont);
    // The later N asks for streaming, so it replaces the whole-file sound.
    EXPECT_NE(dynamic_cast<OpenAL_SoundStream*>(Scenario::getAudio("N")->sound), nullptr);
    const AssetTextureSampler* s = scenario->textureSamplers.at("S");
    // The later S names a missing file, so its sampler falls back to the substitute image.
    EXPECT_EQ(s->textureSampler->texture->src, AssetDefinition::SUBSTITUTE_IMAGE);

    // Every GL texture the scenario made, displaced ones included, and a glyph's.
    ASSERT_NE(xFont->font->getTextureForChar(L'x'), nullptr);
    int found = 0;
    // Counts every texture name from 1 to 63 in this context.
    for (GLuint name = 1; name < 64; ++name) found += glIsTexture(name) ? 1 : 0;
    EXPECT_EQ(found, 8) << "two defaults, three textures, two sampler textures, one glyph";
    expectNoGLError("repeated ids");

    delete scenario;
    EXPECT_EQ(gameScenario, nullptr);
    EXPECT_EQ(NodeContent::liveCount(), alive);
    // None remain afterwards, so displaced objects were freed too.
    for (GLuint name = 1; name < 64; ++name) EXPECT_FALSE(glIsTexture(name)) << name;
}

}  // namespace
