/*
 * Exercises the Log front end. A listener set with setLogListener receives every message together
 * with its level. The throwOnError and throwOnWarn switches decide whether error and warn end the
 * program. The fatal stop exits with code 2 and writes "fatal: " and the text to stderr; when a
 * FatalCatcher is installed, it throws FatalError instead. The switches are global, so each test
 * sets them itself, and the death tests set them inside the child process.
 */
#include "engine/core/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Filled by listen. It lives across tests, so each test that reads it clears it first.
std::vector<std::pair<velk::LogLevel, std::string>> heard;
void listen(velk::LogLevel level, const std::string& message) { heard.emplace_back(level, message); }

TEST(Log, SwitchesOffMeanNoEffectAndNoOutputButTheListenerHearsAll) {
    Log::throwOnError = false;
    Log::throwOnWarn = false;
    heard.clear();
    // setLogListener returns the previously installed listener, so null here means none was set;
    // the later call both removes listen and returns it.
    EXPECT_EQ(velk::setLogListener(&listen), nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::info("information");
    Log::warn("a warning");
    Log::error("an error");
    // With both switches off, nothing reaches stdout or stderr; the listener is the only output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(velk::setLogListener(nullptr), &listen);
    // Sent after the listener was removed, so it must not appear in heard.
    Log::warn("unheard");
    const decltype(heard) expected = {{velk::LogLevel::Info, "information"},
                                      {velk::LogLevel::Warning, "a warning"},
                                      {velk::LogLevel::Error, "an error"}};
    EXPECT_EQ(heard, expected);
}

TEST(LogDeathTest, ErrorWithSwitchOnIsTheFatalStop) {
    // The threadsafe style runs the death statement in a freshly started copy of the test binary
    // rather than a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Log::throwOnError = true;
            Log::error("shader not compiled; cannot setShader");
        },
        ::testing::ExitedWithCode(2), "^fatal: shader not compiled; cannot setShader\n$");
}

TEST(LogDeathTest, WarningEndsTheProgramOnlyWithItsOwnSwitch) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // throwOnError alone does not make warnings fatal. The first warning returns normally, and
    // only the one sent after throwOnWarn is set exits with code 2.
    EXPECT_EXIT(
        {
            Log::throwOnError = true;
            Log::warn("ignored while throwOnWarn is off");
            Log::throwOnWarn = true;
            Log::warn("now fatal");
        },
        ::testing::ExitedWithCode(2), "fatal: now fatal");
}

TEST(LogDeathTest, FatalStopRunsNoDestructors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Noisy {
        ~Noisy() { std::fprintf(stderr, "destructor ran\n"); }
    };
    // The anchored pattern requires stderr to hold only the fatal line. Neither the static nor the
    // local destructor may print, so fatal exits without unwinding the stack or running static
    // destructors.
    EXPECT_EXIT(
        {
            static Noisy staticObject;
            Noisy localObject;
            velk::fatal("stop");
        },
        ::testing::ExitedWithCode(2), "^fatal: stop\n$");
}

TEST(Log, InstalledHandlerSeesTheText) {
    // Under the catcher, the fatal stop surfaces as FatalError, whose what() is the bare message
    // without the "fatal: " prefix. throwOnError is switched off afterwards so later tests start
    // unswitched.
    velk::test::FatalCatcher catcher;
    Log::throwOnError = true;
    try {
        Log::error("mouse already exists");
        FAIL() << "no stop";
    } catch (const velk::test::FatalError& e) {
        EXPECT_STREQ(e.what(), "mouse already exists");
    }
    Log::throwOnError = false;
}

}  // namespace
