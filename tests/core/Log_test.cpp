#include "engine/core/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(Log, SwitchesOffMeanNoEffectAndNoOutput) {
    Log::throwOnError = false;
    Log::throwOnWarn = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::info("information");
    Log::warn("a warning");
    Log::error("an error");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(LogDeathTest, ErrorWithSwitchOnIsTheFatalStop) {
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
    EXPECT_EXIT(
        {
            static Noisy staticObject;
            Noisy localObject;
            velk::fatal("stop");
        },
        ::testing::ExitedWithCode(2), "^fatal: stop\n$");
}

TEST(Log, InstalledHandlerSeesTheText) {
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
