// Random.h: the music generator's seeded random source: Knuth's subtractive
// lagged-Fibonacci generator (ran_array with the 2002 ran_start), one per process.
// Depends on nothing. Every random decision of the music comes from ran_arr_cycle,
// so the same seed gives the same bar bit for bit.
#pragma once

#include <cstdint>

// Long lag, short lag, modulus and stream separation of the published generator.
constexpr int RAN_KK = 100;
constexpr int RAN_LL = 37;
constexpr int32_t RAN_MM = int32_t(1) << 30;
constexpr int RAN_TT = 70;
// Length of the block that each draw refills.
constexpr int RAN_QUALITY = 1009;

// Fills aa[0 .. n-1] with the next n numbers and advances the state; n >= 100.
void ran_array(int32_t aa[], int n);

// Seeds the state; only the low 30 bits of the seed count (the seed + 2 of the
// first step is taken in unsigned 32-bit arithmetic, so every int is valid).
void ran_start(int32_t seed);

// One draw in [0, 2^30): the first number of a fresh 1009-number block. The
// published shortcut that hands out the rest of the block is deliberately not used:
// the generated bars depend on drawing this way.
int32_t ran_arr_cycle();

// Reseeds for a new bar: ran_start with the seed's bits, then 256 warm-up passes.
void seedRandom(uint32_t seed);
