// Benchmarks of the engine core.
#include "engine/core/MatrixStack.h"

#include <benchmark/benchmark.h>

static void BM_MatrixStackPushApplyMvpPop(benchmark::State& state) {
    MatrixStack stack;
    // glm's scalar constructor makes a diagonal matrix with 1.5 on the diagonal, so the apply is
    // not an identity multiply.
    const glm::mat4 m(1.5f);
    for (auto _ : state) {
        stack.pushMatrix();
        stack.applyMatrix(m);
        // DoNotOptimize keeps the compiler from dropping the getMVP call, whose result is
        // otherwise unused.
        benchmark::DoNotOptimize(stack.getMVP());
        stack.popMatrix();
    }
}
BENCHMARK(BM_MatrixStackPushApplyMvpPop);
