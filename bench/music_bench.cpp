// Benchmarks of the music generator's random source: one reseed plus the draws of a
// bar, next to the same work as a plain C loop over arrays of its own (the ratio of
// the two is the figure that counts, not the absolute time).
#include "game/music/Random.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// About the number of draws of one 4/4 bar (17 to 33).
constexpr int DRAWS_PER_BAR = 30;

void BM_ReseedAndDrawABar(benchmark::State& state) {
    uint32_t seed = 0;
    for (auto _ : state) {
        seedRandom(seed++);
        int32_t sum = 0;
        for (int i = 0; i < DRAWS_PER_BAR; ++i) sum += ran_arr_cycle() % 3;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReseedAndDrawABar);

// The baseline: the same published routines written as plain C loops.
namespace plain {

int32_t x_state[100];
int32_t block[1009];

void fill(int32_t* aa, int n) {
    int i, j;
    for (j = 0; j < 100; j++) aa[j] = x_state[j];
    for (; j < n; j++) aa[j] = (aa[j - 100] - aa[j - 37]) & 0x3fffffff;
    for (i = 0; i < 37; i++, j++) x_state[i] = (aa[j - 100] - aa[j - 37]) & 0x3fffffff;
    for (; i < 100; i++, j++) x_state[i] = (aa[j - 100] - x_state[i - 37]) & 0x3fffffff;
}

void start(uint32_t seed) {
    int32_t x[199];
    int32_t ss = int32_t((seed + 2u) & 0x3ffffffeu);
    int t, j;
    for (j = 0; j < 100; j++) {
        x[j] = ss;
        ss <<= 1;
        if (ss >= 0x40000000) ss -= 0x3ffffffe;
    }
    x[1]++;
    for (ss = int32_t(seed & 0x3fffffffu), t = 69; t;) {
        for (j = 99; j > 0; j--) x[j + j] = x[j], x[j + j - 1] = 0;
        for (j = 198; j >= 100; j--) {
            x[j - 63] = (x[j - 63] - x[j]) & 0x3fffffff;
            x[j - 100] = (x[j - 100] - x[j]) & 0x3fffffff;
        }
        if (ss & 1) {
            for (j = 100; j > 0; j--) x[j] = x[j - 1];
            x[0] = x[100];
            x[37] = (x[37] - x[100]) & 0x3fffffff;
        }
        if (ss)
            ss >>= 1;
        else
            t--;
    }
    for (j = 0; j < 37; j++) x_state[j + 63] = x[j];
    for (; j < 100; j++) x_state[j - 37] = x[j];
    for (j = 0; j < 10; j++) fill(x, 199);
}

}  // namespace plain

void BM_PlainCLoopBaseline(benchmark::State& state) {
    uint32_t seed = 0;
    for (auto _ : state) {
        plain::start(seed++);
        int32_t scratch[256];
        for (int i = 0; i < 256; ++i) plain::fill(scratch, 256);
        benchmark::DoNotOptimize(scratch);
        int32_t sum = 0;
        for (int i = 0; i < DRAWS_PER_BAR; ++i) {
            plain::fill(plain::block, 1009);
            sum += plain::block[0] % 3;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainCLoopBaseline);

}  // namespace
