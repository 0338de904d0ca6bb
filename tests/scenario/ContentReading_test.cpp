// Reading the content file and sampler definitions, without a GL context: the bad content
// table (each a fatal stop naming the file and the key), the defaults, sampler image paths,
// the staged content file, and lookups before a game scenario exists.
#include "engine/core/JsonEntry.h"
#include "engine/core/JsonReader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/scenario/AssetDefinition.h"
#include "engine/scenario/Scenario.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Kind = AssetDefinition::Kind;
using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::ScopedChdir;
using velk::test::TempDir;

// Builds a content-only scenario from the file and returns a copy of its asset definitions. The
// scenario itself ends when the function returns, so callers keep only the definitions.
std::vector<AssetDefinition> readContent(const std::string& file) {
    const Scenario scenario(file, Scenario::Build::ContentOnly);
    return scenario.assetDefinitions;
}

// Each test gets its own temporary directory and one scenario file path inside it. Reported errors
// are made to throw only while the test runs.
class ContentFile : public ::testing::Test {
protected:
    // With throwOnError set, a read that would only report an error throws instead, so the table
    // rows below reach the catch. TearDown puts back the reporting-only default that the
    // unparsable-file case in a later test relies on.
    void SetUp() override { Log::throwOnError = true; }
    void TearDown() override { Log::throwOnError = false; }
    TempDir dir;
    // Members are initialised in declaration order, so dir already exists when its file path is
    // taken here.
    const std::string file = dir.file("scenario.json");
};

TEST_F(ContentFile, BadContentStopsNamingTheFileAndTheKey) {
    // 5000 nested arrays exceed the JSON reader's nesting limit, so this row expects a parse
    // failure that mentions "stackLimit" rather than a shape error.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const struct {
        std::string text;
        std::vector<std::string> named;  // each must appear in the fatal text
    } table[] = {
        {"[]", {"the root is an array, not an object"}},
        {"\"x\"", {"the root is text, not an object"}},
        {"1", {"the root is a number, not an object"}},
        {"{\"assets\": {\"a\": {}}}", {"\"assets\" is an object, not a list"}},
        {"{\"assets\": [[]]}", {"\"assets\"[0] is an array, not an object"}},
        {"{\"assets\": [\"x\"]}", {"\"assets\"[0] is text, not an object"}},
        {"{\"assets\": [{\"type\": \"texture\", \"id\": \"L\", \"src\": [\"a.png\"]}]}",
         {"\"assets\"[0].\"src\" (id \"L\") is an array"}},
        {"{\"assets\": [{\"type\": \"Texture\"}]}", {"\"assets\"[0].\"type\"", "\"Texture\": invalid asset type"}},
        {"{\"assets\": [{\"id\": \"A\"}]}", {"\"assets\"[0].\"type\"", "\"NO_TYPE\": invalid asset type"}},
        {"{\"assets\": [{\"type\": null}]}", {"\"assets\"[0].\"type\"", "\"\": invalid asset type"}},
        {"{\"assets\": [null]}", {"\"assets\"[0].\"type\"", "invalid asset type"}},
        {"{\"assets\": [{\"type\": \"font\", \"id\": \"F\", \"size\": \"24\"}]}",
         {"\"assets\"[0].\"size\" (id \"F\") is text, not a 32-bit integer"}},
        {"{\"assets\": [{\"type\": \"font\", \"id\": \"F\", \"size\": 3000000000}]}",
         {"\"size\" (id \"F\") is 3000000000, which does not fit a 32-bit integer"}},
        {"{\"assets\": [{\"type\": \"font\", \"id\": \"F\", \"size\": -1}]}",
         {"\"size\" (id \"F\") is -1, outside 1 to 1024 pixels"}},
        {"{\"assets\": [{\"type\": \"font\", \"id\": \"F\", \"size\": 0}]}", {"\"size\" (id \"F\") is 0, outside"}},
        {"{\"assets\": [{\"type\": \"font\", \"id\": \"F\", \"size\": 100000}]}",
         {"\"size\" (id \"F\") is 100000, outside"}},
        {"{\"assets\": [{\"type\": \"audio\", \"id\": \"S\", \"stream\": \"yes\"}]}",
         {"\"stream\" (id \"S\") is text, not a boolean"}},
        {"{\"assets\": [{\"type\": \"audio\", \"id\": [\"S\"]}]}", {"\"assets\"[0].\"id\" is an array, which has no text"}},
        {"{\"assets\": [{\"type\": \"texture\", \"id\": \"N\", \"src\": \"a\\u0000.png\"}]}",
         {"\"src\" (id \"N\") holds a NUL character"}},
        // The place is that of the offending entry, after good ones.
        {"{\"assets\": [{\"type\": \"font\", \"id\": \"A\"}, {\"type\": \"font\", \"id\": \"B\", \"size\": 0}]}",
         {"\"assets\"[1].\"size\" (id \"B\")"}},
        {deep, {"JSON parse failed: \"" + file + "\": ", "stackLimit"}},
        {"{\"assets\": []}\n{\"assets\": [{\"id\": \"LOST\"}]}",
         {"JSON parse failed: \"" + file + "\": * Line 2, Column 1", "Extra non-whitespace"}},
    };
    // While the catcher lives, a fatal stop arrives as a FatalError that the loops catch, instead
    // of ending the process as in the death test below.
    FatalCatcher catcher;
    for (const auto& row : table) {
        // Every row overwrites the same path, so each expected message carries the same file name.
        velk::test::writeWholeFile(file, row.text);
        // Only the first 60 characters label a failure, which keeps the 10000-character nesting
        // row readable.
        const std::string shown = row.text.substr(0, 60);
        try {
            readContent(file);
            // Getting here means the whole file was read without any stop, which counts as a
            // failure for every row.
            ADD_FAILURE() << "no stop for " << shown;
        } catch (const FatalError& e) {
            const std::string text = e.what();
            // Every message must name the file, in addition to the row's own parts. Parts are
            // matched as substrings, so the text around them may vary.
            EXPECT_NE(text.find(file), std::string::npos) << shown << " -> " << text;
            for (const std::string& part : row.named) {
                EXPECT_NE(text.find(part), std::string::npos) << shown << " -> " << text << "\n  lacks " << part;
            }
        }
    }
    // A missing file is not a syntax error at line 1.
    try {
        // The path is never written, so the reader must report that it could not open the file
        // rather than a parse position.
        readContent(dir.file("missing.json"));
        ADD_FAILURE() << "no stop for a missing file";
    } catch (const FatalError& e) {
        // The whole message is compared, so nothing may come before the quoted path or after the
        // final full stop.
        EXPECT_STREQ(e.what(), ("JSON parse failed: \"" + dir.file("missing.json") +
                                "\" could not be opened for reading.").c_str());
    }
}

// The real stop, in a process of its own: no library exception escapes to abort().
TEST(ContentFileDeathTest, WrongShapesEndWithTheFatalStop) {
    // The threadsafe style runs the child by re-executing the test binary. The child then reads
    // the file from a fresh start, without the parent's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string file = dir.file("scenario.json");
    velk::test::writeWholeFile(file, "{\"assets\": [{\"type\": \"font\", \"id\": \"F\", \"size\": [1]}]}");
    // The stop must exit with code 2 and write exactly one line. The ^ and $ anchors reject any
    // extra output, such as a library's own abort text.
    EXPECT_EXIT(readContent(file), ::testing::ExitedWithCode(2),
                "^fatal: .*scenario.json: \"assets\"\\[0\\]\\.\"size\" \\(id \"F\"\\) is an array, not a 32-bit integer\n$");
}

// A root or "assets" key that is absent, null, an empty object or text yields an empty list, with
// no stop. Compare the first table: a non-empty "assets" object and an array root do stop.
TEST_F(ContentFile, FilesWithoutAssetsGiveNoneAndAnUnparsableOneOnlyReports) {
    // The last text shows that line and block comments are accepted before the root object, and
    // that keys other than "assets" are ignored here.
    for (const char* text : {"{}", "null", "{\"assets\": null}", "{\"assets\": \"x\"}", "{\"assets\": {}}",
                             "// line\n/* block */ {\"characters\": \"x\", \"other\": [1]}"}) {
        velk::test::writeWholeFile(file, text);
        EXPECT_TRUE(readContent(file).empty()) << text;
    }
    // Reporting-only mode from here on: the unterminated file below is logged, not thrown, and the
    // scenario is still built.
    Log::throwOnError = false;
    // The trailing comma and missing closing brace make this unparsable. The "characters" entry
    // inside it must therefore not appear either.
    velk::test::writeWholeFile(file, "{\"characters\": [{}], ");
    // Built directly rather than through readContent, because both characters and asset
    // definitions are checked on the same scenario.
    const Scenario scenario(file, Scenario::Build::ContentOnly);
    EXPECT_TRUE(scenario.characters.empty());
    EXPECT_TRUE(scenario.assetDefinitions.empty());
}

TEST(AssetDefinition, DefaultsAndConversions) {
    const std::string textureWarning = "Loaded texture without a src: Zumbrel substitution in effect.";
    const std::string audioWarning = "Loaded audio without a src: SCENE substitution in effect.";
    const std::string fontWarning = "Loaded font without a src: Open Sans substitution in effect.";
    // The rows trace the fallbacks. An absent src, or the literal placeholder "NO_TEXTURE" /
    // "NO_AUDIO", selects the substitute file with a warning. An empty or null src gives the bare
    // folder with no warning. A textureSampler with no src keeps "assets/textures/NO_TEXTURE"
    // unsubstituted. stream is true for 1 and 0.5 and false for null. Size 12.9 truncates to 12.
    // Id 1.0 reads as "1" and 0.1 as "0.10000000000000001".
    const struct {
        const char* json;
        Kind kind;
        const char* id;
        std::string path;
        std::string warning;
        bool stream;
        int size;
    } table[] = {
        {"{\"type\": \"texture\"}", Kind::Texture, "NO_ID", AssetDefinition::SUBSTITUTE_IMAGE, textureWarning, false, 24},
        {"{\"type\": \"texture\", \"id\": null, \"src\": \"NO_TEXTURE\"}", Kind::Texture, "",
         AssetDefinition::SUBSTITUTE_IMAGE, textureWarning, false, 24},
        {"{\"type\": \"texture\", \"id\": \"L\", \"src\": \"sub/logo.png\"}", Kind::Texture, "L",
         "assets/textures/sub/logo.png", "", false, 24},
        {"{\"type\": \"texture\", \"src\": \"\"}", Kind::Texture, "NO_ID", "assets/textures/", "", false, 24},
        {"{\"type\": \"texture\", \"src\": null}", Kind::Texture, "NO_ID", "assets/textures/", "", false, 24},
        {"{\"type\": \"textureSampler\"}", Kind::TextureSampler, "NO_ID", "assets/textures/NO_TEXTURE", "", false, 24},
        {"{\"type\": \"audio\", \"src\": \"NO_AUDIO\"}", Kind::Audio, "NO_ID", AssetDefinition::SUBSTITUTE_SOUND,
         audioWarning, false, 24},
        {"{\"type\": \"audio\", \"src\": \"k.wav\", \"stream\": 1}", Kind::Audio, "NO_ID", "assets/audio/k.wav", "",
         true, 24},
        {"{\"type\": \"audio\", \"src\": \"k.wav\", \"stream\": null}", Kind::Audio, "NO_ID", "assets/audio/k.wav", "",
         false, 24},
        {"{\"type\": \"audio\", \"src\": \"k.wav\", \"stream\": 0.5}", Kind::Audio, "NO_ID", "assets/audio/k.wav", "",
         true, 24},
        {"{\"type\": \"font\"}", Kind::Font, "NO_ID", AssetDefinition::SUBSTITUTE_FONT, fontWarning, false, 24},
        {"{\"type\": \"font\", \"src\": \"m.ttf\", \"size\": 12.9}", Kind::Font, "NO_ID", "assets/fonts/m.ttf", "",
         false, 12},
        {"{\"type\": \"font\", \"src\": \"m.ttf\", \"size\": 1024}", Kind::Font, "NO_ID", "assets/fonts/m.ttf", "",
         false, 1024},
        {"{\"type\": \"font\", \"id\": 1.0}", Kind::Font, "1", AssetDefinition::SUBSTITUTE_FONT, fontWarning, false, 24},
        {"{\"type\": \"font\", \"id\": 0.1}", Kind::Font, "0.10000000000000001", AssetDefinition::SUBSTITUTE_FONT,
         fontWarning, false, 24},
        {"{\"type\": \"font\", \"id\": true}", Kind::Font, "true", AssetDefinition::SUBSTITUTE_FONT, fontWarning, false,
         24},
    };
    for (const auto& row : table) {
        Json::Value root;
        std::string errors;
        // ASSERT ends the whole test if a row's JSON fails to parse, since the remaining checks on
        // that row would be meaningless.
        ASSERT_TRUE(velk::parseJson(row.json, root, errors)) << row.json;
        // Reads one entry directly from a parsed value. The file name is only what messages would
        // show, and no file is opened.
        const AssetDefinition d = AssetDefinition::read(velk::JsonEntry(root, "scenario.json"));
        EXPECT_EQ(d.kind, row.kind) << row.json;
        EXPECT_EQ(d.id, row.id) << row.json;
        EXPECT_EQ(d.path, row.path) << row.json;
        EXPECT_EQ(d.warning, row.warning) << row.json;
        // stream is compared only for audio and size only for fonts, since the other kinds' values
        // for these fields are not part of their rows.
        if (row.kind == Kind::Audio) {
            EXPECT_EQ(d.stream, row.stream) << row.json;
        }
        if (row.kind == Kind::Font) {
            EXPECT_EQ(d.size, row.size) << row.json;
        }
    }
}

// Checks where a sampler's image path resolves to, the u, v, width and height defaults of 0, 0,
// 256 and 256, and when the zumbrel fallback image is used with or without a warning.
TEST(TextureSamplerDefinition, ImagePathsAndCells) {
    TempDir dir;
    // The relative "assets/textures" paths below resolve inside the temporary directory for as
    // long as this guard lives.
    ScopedChdir here(dir.path());
    // Creates the folder that the nested "sheets/hero.json" row is written into.
    std::filesystem::create_directories("assets/textures/sheets");
    // "t" resolves against the sampler file's own folder: "sheets/hero.json" naming "hero.png"
    // gives "assets/textures/sheets/hero.png". An empty object or null root falls back silently. A
    // missing file, an unparsable file or trailing content falls back with a warning. A null "t"
    // leaves the bare folder.
    const struct {
        const char* src;
        const char* text;  // null: no file
        std::string image;
        float u, v, w, h;
        bool warned;
    } table[] = {
        {"hero.json", "{\"t\": \"hero.png\", \"u\": 1, \"v\": 2.5, \"w\": 3, \"h\": 4}", "assets/textures/hero.png", 1,
         2.5f, 3, 4, false},
        {"hero2.json", "{\"t\": \"img/hero.png\"}", "assets/textures/img/hero.png", 0, 0, 256, 256, false},
        {"sheets/hero.json", "/* a sheet */ {\"t\": \"hero.png\", \"w\": 32}", "assets/textures/sheets/hero.png", 0, 0,
         32, 256, false},
        {"empty.json", "{}", AssetDefinition::SUBSTITUTE_IMAGE, 0, 0, 256, 256, false},
        {"null.json", "null", AssetDefinition::SUBSTITUTE_IMAGE, 0, 0, 256, 256, false},
        {"tnull.json", "{\"t\": null}", "assets/textures/", 0, 0, 256, 256, false},
        {"missing.json", nullptr, AssetDefinition::SUBSTITUTE_IMAGE, 0, 0, 256, 256, true},
        {"broken.json", "{\"t\": ", AssetDefinition::SUBSTITUTE_IMAGE, 0, 0, 256, 256, true},
        {"extra.json", "{\"t\": \"a.png\"} {}", AssetDefinition::SUBSTITUTE_IMAGE, 0, 0, 256, 256, true},
    };
    for (const auto& row : table) {
        // Every row's file sits under "assets/textures/", so the expected image paths keep that
        // prefix.
        const std::string path = std::string("assets/textures/") + row.src;
        // A null text leaves the file unwritten, which is what the missing.json row tests.
        if (row.text != nullptr) velk::test::writeWholeFile(path, row.text);
        const TextureSamplerDefinition d = TextureSamplerDefinition::read(path);
        EXPECT_EQ(d.imagePath, row.image) << row.src;
        EXPECT_EQ(d.u, row.u) << row.src;
        EXPECT_EQ(d.v, row.v) << row.src;
        EXPECT_EQ(d.width, row.w) << row.src;
        EXPECT_EQ(d.height, row.h) << row.src;
        // Only the rows marked warned carry the fixed warning text. Every other row must have an
        // empty warning, including the silent fallbacks.
        EXPECT_EQ(d.warning, row.warned ? "Could not parse texture sampler definition, using zumbrel default" : "")
            << row.src;
    }

    // Wrong shapes, unlike missing or unparsable files, stop the read. The message is the sampler
    // path and the key, with no "assets" place before them. 1e40 is beyond the float range.
    const struct {
        const char* text;
        const char* named;
    } bad[] = {
        {"\"hero.png\"", "assets/textures/bad.json: the root is text, not an object"},
        {"[1]", "assets/textures/bad.json: the root is an array, not an object"},
        {"{\"u\": \"1\"}", "assets/textures/bad.json: \"u\" is text, not a number"},
        {"{\"t\": [\"a.png\"]}", "assets/textures/bad.json: \"t\" is an array, which has no text"},
        {"{\"h\": 1e40}", "assets/textures/bad.json: \"h\" is 1e+40, which does not fit a float"},
    };
    FatalCatcher catcher;
    for (const auto& row : bad) {
        velk::test::writeWholeFile("assets/textures/bad.json", row.text);
        try {
            TextureSamplerDefinition::read("assets/textures/bad.json");
            ADD_FAILURE() << "no stop for " << row.text;
        } catch (const FatalError& e) {
            // Compared whole: the caught text has no "fatal: " prefix, which the death tests show
            // appears only on the real stop.
            EXPECT_STREQ(e.what(), row.named);
        }
    }
}

// The content file the build stages names files that the build stages too.
TEST(StagedContent, NamesTheDrumScreensAssetsAndTheirFilesExist) {
    // VELK_RUNTIME_DIR is the directory the build stages the program's files into. The asset paths
    // read below are relative to it.
    ScopedChdir runtime(VELK_RUNTIME_DIR);
    const std::vector<AssetDefinition> assets = readContent("assets/scenario.json");
    const struct {
        const char* id;
        Kind kind;
    } expected[] = {{"SNARE", Kind::Audio}, {"KICK", Kind::Audio}, {"RIDE", Kind::Audio},
                    {"COURIER", Kind::Font}, {"LOGO", Kind::Texture}};
    // The definitions must keep the file's order, so each is compared with the expected entry at
    // the same index.
    ASSERT_EQ(assets.size(), std::size(expected));
    for (size_t i = 0; i < assets.size(); ++i) {
        EXPECT_EQ(assets[i].id, expected[i].id);
        EXPECT_EQ(assets[i].kind, expected[i].kind) << assets[i].id;
        EXPECT_TRUE(assets[i].warning.empty()) << assets[i].id;
        // Each staged asset must be read without streaming, as this check's failure message
        // explains.
        EXPECT_FALSE(assets[i].stream) << assets[i].id << " would need updates to keep streaming";
        // A path that exists also proves that none of these assets fell back to a substitute.
        EXPECT_TRUE(FileUtils::fileExists(assets[i].path)) << assets[i].path;
    }
    // The substitutes must be staged too, since every fallback above points at one of them.
    for (const char* substitute : {AssetDefinition::SUBSTITUTE_IMAGE, AssetDefinition::SUBSTITUTE_SOUND,
                                   AssetDefinition::SUBSTITUTE_FONT}) {
        EXPECT_TRUE(FileUtils::fileExists(substitute)) << substitute;
    }
}

TEST(ScenarioLookup, WithoutAGameScenarioWithAssetsIsAFatalStop) {
    // gameScenario is a shared global. This test assumes no earlier test left it set, and clears
    // it again at the end.
    ASSERT_EQ(gameScenario, nullptr);
    TempDir dir;
    velk::test::writeWholeFile(dir.file("scenario.json"), "{}");
    // Read from "{}" with content only, this scenario has no assets made. The last two rows use it
    // to show that a lookup then stops instead of falling back to a default.
    Scenario contentOnly(dir.file("scenario.json"), Scenario::Build::ContentOnly);
    FatalCatcher catcher;
    const struct {
        Scenario* game;
        std::function<void()> lookUp;
        const char* text;
    } table[] = {
        {nullptr, [] { Scenario::getTexture("LOGO"); }, "Scenario::getTexture(\"LOGO\"): there is no game scenario yet"},
        {nullptr, [] { Scenario::getAudio("KICK"); }, "Scenario::getAudio(\"KICK\"): there is no game scenario yet"},
        {nullptr, [] { Scenario::getFont("COURIER"); }, "Scenario::getFont(\"COURIER\"): there is no game scenario yet"},
        // Read without resources, it has no defaults to fall back to.
        {&contentOnly, [] { Scenario::getTexture("LOGO"); },
         "Scenario::getTexture(\"LOGO\"): the game scenario has no assets made"},
        {&contentOnly, [] { Scenario::getFont("F"); }, "Scenario::getFont(\"F\"): the game scenario has no assets made"},
    };
    for (const auto& row : table) {
        // Each row installs its own game scenario before the lookup, so the message depends only
        // on that row.
        gameScenario = row.game;
        try {
            row.lookUp();
            ADD_FAILURE() << "no stop: " << row.text;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), row.text);
        }
    }
    // Cleared before contentOnly is destroyed at the end of scope, so the global never points at a
    // dead scenario for later tests.
    gameScenario = nullptr;
}

}  // namespace
