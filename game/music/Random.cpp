#include "game/music/Random.h"

namespace {

int32_t ran_x[RAN_KK];
int32_t ran_arr_buf[RAN_QUALITY];
// Their addresses mark the state: never seeded (dummy) or seeded (started).
int32_t ran_arr_dummy = -1;
int32_t ran_arr_started = -1;
int32_t* ran_arr_ptr = &ran_arr_dummy;

inline int32_t mod_diff(int32_t x, int32_t y) { return (x - y) & (RAN_MM - 1); }

}  // namespace

void ran_array(int32_t aa[], int n) {
    int i, j;
    for (j = 0; j < RAN_KK; j++) aa[j] = ran_x[j];
    for (; j < n; j++) aa[j] = mod_diff(aa[j - RAN_KK], aa[j - RAN_LL]);
    for (i = 0; i < RAN_LL; i++, j++) ran_x[i] = mod_diff(aa[j - RAN_KK], aa[j - RAN_LL]);
    for (; i < RAN_KK; i++, j++) ran_x[i] = mod_diff(aa[j - RAN_KK], ran_x[i - RAN_LL]);
}

void ran_start(int32_t seed) {
    int t, j;
    int32_t x[RAN_KK + RAN_KK - 1];  // the preparation buffer
    // Unsigned: seeds near 2^31 must not overflow a signed addition.
    int32_t ss = int32_t((uint32_t(seed) + 2u) & uint32_t(RAN_MM - 2));
    for (j = 0; j < RAN_KK; j++) {
        x[j] = ss;  // bootstrap the buffer
        ss <<= 1;
        if (ss >= RAN_MM) ss -= RAN_MM - 2;  // cyclic shift 29 bits
    }
    x[1]++;  // make x[1] (and only x[1]) odd
    for (ss = seed & (RAN_MM - 1), t = RAN_TT - 1; t;) {
        for (j = RAN_KK - 1; j > 0; j--) x[j + j] = x[j], x[j + j - 1] = 0;  // "square"
        for (j = RAN_KK + RAN_KK - 2; j >= RAN_KK; j--) {
            x[j - (RAN_KK - RAN_LL)] = mod_diff(x[j - (RAN_KK - RAN_LL)], x[j]);
            x[j - RAN_KK] = mod_diff(x[j - RAN_KK], x[j]);
        }
        if (ss & 1) {  // "multiply by z"
            for (j = RAN_KK; j > 0; j--) x[j] = x[j - 1];
            x[0] = x[RAN_KK];  // shift the buffer cyclically
            x[RAN_LL] = mod_diff(x[RAN_LL], x[RAN_KK]);
        }
        if (ss)
            ss >>= 1;
        else
            t--;
    }
    for (j = 0; j < RAN_LL; j++) ran_x[j + RAN_KK - RAN_LL] = x[j];
    for (; j < RAN_KK; j++) ran_x[j - RAN_LL] = x[j];
    for (j = 0; j < 10; j++) ran_array(x, RAN_KK + RAN_KK - 1);  // warm things up
    ran_arr_ptr = &ran_arr_started;
}

int32_t ran_arr_cycle() {
    if (ran_arr_ptr == &ran_arr_dummy) ran_start(314159);  // never seeded
    ran_array(ran_arr_buf, RAN_QUALITY);
    ran_arr_buf[RAN_KK] = -1;
    ran_arr_ptr = ran_arr_buf + 1;
    return ran_arr_buf[0];
}

void seedRandom(uint32_t seed) {
    ran_start(int32_t(seed));  // the same bits; only the low 30 bits matter
    int32_t scratch[256];
    for (int i = 0; i < 256; i++) ran_array(scratch, 256);
}
