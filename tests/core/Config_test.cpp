/*
 * Tests how the engine configuration is read from JSON. A missing file is written with defaults,
 * and a partial file takes defaults for its absent keys and is left as it is. Broken, wrongly
 * typed or out-of-range values stop with the file and key named. The defaults come from the
 * primary monitor, so the suite initialises GLFW once and terminates it at the end, and each test
 * starts from a default-constructed global config. Stops are caught as FatalError while a
 * FatalCatcher is alive; with Log::throwOnError off, a parse failure returns instead.
 */
#include "engine/core/Config.h"
#include "engine/core/Log.h"

#include "support/TestSupport.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <json/json.h>

namespace {

using velk::test::FatalCatcher;
using velk::test::FatalError;
using velk::test::TempDir;

// The virtual display is 1280 x 1024: defaults are 0.9 of it, truncated.
constexpr int DEFAULT_X = 1152;
// 1280 * 0.9 = 1152 and 1024 * 0.9 = 921.6, which truncates to 921.
constexpr int DEFAULT_Y = 921;

class ConfigTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(glfwInit(), GLFW_TRUE) << "needs the virtual display"; }
    static void TearDownTestSuite() { glfwTerminate(); }
    void SetUp() override {
        // The config is global, so it is reset here to keep one test's values from reaching the
        // next.
        velk::config = Config();
        path = dir.file("config.json");
    }
    velk::test::ScopedEngineState engineState;
    TempDir dir;
    std::string path;
};

TEST_F(ConfigTest, MissingFileIsWrittenWithMonitorDefaults) {
    Config::load(path);
    EXPECT_FALSE(velk::config.fullscreen);
    EXPECT_EQ(velk::config.resolutionX, DEFAULT_X);
    EXPECT_EQ(velk::config.resolutionY, DEFAULT_Y);
    EXPECT_EQ(velk::config.fps, 60.0);
    // The file is compared byte for byte, so any change in key order, indentation or number form
    // breaks this test.
    EXPECT_EQ(velk::test::readWholeFile(path),
              "{\n\t\"fps\" : 60.0,\n\t\"fullscreen\" : false,\n\t\"resolution\" : \n\t{\n"
              "\t\t\"x\" : 1152,\n\t\t\"y\" : 921\n\t}\n}");
}

TEST_F(ConfigTest, PartialFilesTakeDefaultsAndAreNotRewritten) {
    const struct {
        const char* text;
        bool fullscreen;
        int x, y;
        double fps;
    } table[] = {
        {"{\"fps\": 30}", false, DEFAULT_X, DEFAULT_Y, 30.0},
        {"{\"resolution\": {\"x\": 800}}", false, 800, DEFAULT_Y, 60.0},
        {"// comments are accepted\n{\"fullscreen\": true, \"resolution\": {\"x\": 640, \"y\": 480}, \"fps\": 59.5}",
         true, 640, 480, 59.5},
        {"{\"fps\": 1}", false, DEFAULT_X, DEFAULT_Y, 1.0},  // the lowest rate taken
        {"{\"Fps\": 10, \"other\": [1, 2]}", false, DEFAULT_X, DEFAULT_Y, 60.0},  // keys are case-sensitive
    };
    for (const auto& row : table) {
        velk::test::writeWholeFile(path, row.text);
        Config::load(path);
        EXPECT_EQ(velk::config.fullscreen, row.fullscreen) << row.text;
        EXPECT_EQ(velk::config.resolutionX, row.x) << row.text;
        EXPECT_EQ(velk::config.resolutionY, row.y) << row.text;
        EXPECT_EQ(velk::config.fps, row.fps) << row.text;
        // The file still holds exactly what was written, which shows load filled the gaps without
        // rewriting it.
        EXPECT_EQ(velk::test::readWholeFile(path), row.text);
    }
}

TEST_F(ConfigTest, UnparsableFileIsReportedWithItsNameAndKeepsTheConfig) {
    velk::test::writeWholeFile(path, "{\"fps\": ");
    // With throwOnError off the parse failure is only reported and load returns, leaving the fps
    // set here in place.
    velk::config.fps = 42.0;
    Log::throwOnError = false;
    Config::load(path);
    EXPECT_EQ(velk::config.fps, 42.0);

    FatalCatcher catcher;
    Log::throwOnError = true;
    // An empty file, a broken one, and text after the document (which would be lost).
    for (const char* text : {"", "{\"fps\": ", "{\"fps\": 30} {\"fps\": 10}"}) {
        velk::test::writeWholeFile(path, text);
        try {
            Config::load(path);
            ADD_FAILURE() << "no stop for " << text;
        } catch (const FatalError& e) {
            // rfind with position 0 checks that the message starts with the prefix naming the
            // file.
            EXPECT_EQ(std::string(e.what()).rfind("JSON parse failed: \"" + path + "\": * Line 1, Column ", 0), 0u)
                << e.what();
        }
    }
    // Switched off again so later tests do not inherit the throwing mode.
    Log::throwOnError = false;
}

TEST_F(ConfigTest, WrongTypesAndBadRatesStopWithTheKeyNamed) {
    // 4294967296 is 2^32, and 3000000000 is above the 32-bit maximum of 2147483647, so both
    // overflow a 32-bit resolution.
    const struct {
        const char* text;
        const char* key;
        bool likeZero = false;  // the same message as a rate of 0
    } table[] = {
        {"[1, 2]", "the root"},
        {"\"text\"", "the root"},
        {"{\"resolution\": 5}", "\"resolution\""},
        {"{\"resolution\": {\"x\": \"800\"}}", "\"resolution\".\"x\""},
        {"{\"resolution\": {\"x\": 4294967296}}", "\"resolution\".\"x\""},
        {"{\"resolution\": {\"y\": 3000000000}}", "\"resolution\".\"y\""},
        {"{\"fullscreen\": \"yes\"}", "\"fullscreen\""},
        {"{\"fps\": \"60\"}", "\"fps\""},
        {"{\"fps\": 0}", "\"fps\""},
        {"{\"fps\": -30}", "\"fps\""},
        {"{\"fps\": null}", "\"fps\""},
        // Positive, but so small that the step 1/fps overflows: refused as 0 is.
        {"{\"fps\": 1e-320}", "\"fps\"", true},
        {"{\"fps\": 4.9406564584124654e-324}", "\"fps\"", true},
        // Below 1 the step is longer than a second, and the window cannot close for that long.
        {"{\"fps\": 1e-300}", "\"fps\"", true},
        {"{\"fps\": 0.5}", "\"fps\"", true},
        {"{\"fps\": 0.999}", "\"fps\"", true},
    };
    FatalCatcher catcher;
    std::string zeroText;
    for (const auto& row : table) {
        velk::test::writeWholeFile(path, row.text);
        try {
            Config::load(path);
            ADD_FAILURE() << "no stop for " << row.text;
        } catch (const FatalError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(path), std::string::npos) << text;
            EXPECT_NE(text.find(row.key), std::string::npos) << row.text << " -> " << text;
            // The fps 0 row comes before every likeZero row in the table, so zeroText is filled
            // before it is compared.
            if (std::string(row.text) == "{\"fps\": 0}") zeroText = text;
            if (row.likeZero) {
                EXPECT_EQ(text, zeroText) << row.text;
            }
        }
    }
}

TEST(ConfigDeathTest, NoPrimaryMonitorIsAFatalStop) {
    // The threadsafe style runs the death test in a freshly started copy of the test binary, where
    // GLFW has not been initialised.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without an initialised windowing library there is no monitor to ask.
    EXPECT_EXIT(Config::load("unused.json"), ::testing::ExitedWithCode(2), "^fatal: .*primary monitor");
}

}  // namespace
