// The sanitizer build stops on undefined behaviour that GCC's "undefined" set leaves out:
// a float converted to an integer that cannot hold it. Only in that build.
#include <gtest/gtest.h>

#ifdef VELK_SANITIZED
namespace {

TEST(SanitizerBuildDeathTest, AFloatOutOfAnIntegersRangeStopsTheTest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    volatile double huge = 1e300;
    EXPECT_DEATH(
        {
            volatile unsigned converted = static_cast<unsigned>(huge);
            (void)converted;
        },
        "outside the range of representable values of type 'unsigned int'");
}

}  // namespace
#endif
