#include "game/music/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<int32_t> draws(int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(ran_arr_cycle());
    return values;
}

std::vector<int32_t> drawsAfterSeed(uint32_t seed, int count = 12) {
    seedRandom(seed);
    return draws(count);
}

// Knuth's published check of the 2002 routines, with both block sizes.
TEST(RandomSource, KnuthPublishedCheck) {
    static int32_t a[2009];
    ran_start(310952);
    for (int m = 0; m <= 2009; ++m) ran_array(a, 1009);
    EXPECT_EQ(a[0], 995235265);
    ran_start(310952);
    for (int m = 0; m <= 1009; ++m) ran_array(a, 2009);
    EXPECT_EQ(a[0], 995235265);
}

// Only the low 30 bits of a seed count; the seeds near 2^31 and 2^32 also exercise
// the unsigned seed + 2 of the first seeding step (clean under UBSan).
TEST(RandomSource, SeedsEqualInTheirLow30BitsGiveTheSameDraws) {
    const uint32_t two30 = 1u << 30;
    struct Pair {
        uint32_t a, b;
    };
    std::vector<Pair> pairs = {
        {4294967295u, 1073741823u},
        {2147483647u, 1073741823u},
        {2147483646u, 1073741822u},
    };
    for (uint32_t s : {0u, 1u, 42u, 123456789u, two30 - 2}) {
        pairs.push_back({s, s + two30});
        pairs.push_back({s, s + 2 * two30});
        pairs.push_back({s, s + 3 * two30});
    }
    for (const Pair& p : pairs) {
        EXPECT_EQ(drawsAfterSeed(p.a), drawsAfterSeed(p.b)) << p.a << " vs " << p.b;
    }
    // ...and different low bits give different draws.
    EXPECT_NE(drawsAfterSeed(0), drawsAfterSeed(1));
    EXPECT_NE(drawsAfterSeed(1073741823u), drawsAfterSeed(1073741822u));
    EXPECT_NE(drawsAfterSeed(2147483647u), drawsAfterSeed(2147483646u));
}

TEST(RandomSource, ReseedingRepeatsTheFollowingDraws) {
    for (uint32_t seed : {0u, 7u, 4294967295u}) {
        const std::vector<int32_t> first = drawsAfterSeed(seed, 30);
        for (int between : {0, 1, 29, 500}) {
            seedRandom(12345);
            draws(between);
            EXPECT_EQ(drawsAfterSeed(seed, 30), first) << "seed " << seed << ", " << between << " draws between";
        }
    }
}

// A draw is the first number of a fresh 1009-number block after the 256 warm-up
// passes: neither the buffered shortcut nor a seeding without warm-up gives these.
TEST(RandomSource, EveryDrawIsAFreshBlockAfterTheWarmUp) {
    for (uint32_t seed : {0u, 1u, 42u, 3000000000u}) {
        const std::vector<int32_t> viaDraws = drawsAfterSeed(seed, 5);

        static int32_t block[RAN_QUALITY];
        int32_t scratch[256];
        ran_start(int32_t(seed));
        for (int i = 0; i < 256; ++i) ran_array(scratch, 256);
        std::vector<int32_t> expected;
        for (int i = 0; i < 5; ++i) {
            ran_array(block, RAN_QUALITY);
            expected.push_back(block[0]);
        }
        EXPECT_EQ(viaDraws, expected) << "seed " << seed;

        ran_start(int32_t(seed));
        ran_array(block, RAN_QUALITY);
        const std::vector<int32_t> shortcut(block, block + 5);
        EXPECT_NE(viaDraws, shortcut) << "seed " << seed;
        EXPECT_NE(viaDraws[0], block[0]) << "warm-up left out, seed " << seed;
    }
}

// Checked in a fresh child process, where nothing has seeded the generator yet,
// whichever tests ran before in this one. The child exits 0 only when the first draw
// is the first number of a block after ran_start(314159).
TEST(RandomSource, NeverSeededStartsFromTheDefaultSeed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int32_t first = ran_arr_cycle();
            static int32_t block[RAN_QUALITY];
            ran_start(314159);
            ran_array(block, RAN_QUALITY);
            std::_Exit(first == block[0] ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RandomSource, DrawsLieBelow2To30AndTheirRemaindersAreNotNegative) {
    seedRandom(99);
    bool sawOdd = false, sawEven = false;
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = ran_arr_cycle();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, RAN_MM);
        ASSERT_GE(v % 3, 0);
        (v % 2 ? sawOdd : sawEven) = true;
    }
    EXPECT_TRUE(sawOdd && sawEven);
}

}  // namespace
