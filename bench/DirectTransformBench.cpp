// Cost of the direct transforms at small sizes, to keep their growth on record:
// about (W·H)^2 bucket additions, less what the multiples save.
#include "BenchSupport.h"

namespace {

void BM_DirectForward(benchmark::State& state) {
    Workspace ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        ws.engine->ForwardDirect(ws.bits.data(), ws.spectrum.data(), ws.flags.data());
        benchmark::DoNotOptimize(ws.spectrum.data());
    }
    state.SetComplexityN(state.range(0) * state.range(1));
}

void BM_DirectInverse(benchmark::State& state) {
    Workspace ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ws.engine->ForwardDirect(ws.bits.data(), ws.spectrum.data(), ws.flags.data());
    for (auto _ : state) {
        ws.engine->InverseDirect(ws.doubles.data(), ws.spectrum.data(), ws.flags.data());
        benchmark::DoNotOptimize(ws.doubles.data());
    }
    state.SetComplexityN(state.range(0) * state.range(1));
}

}  // namespace

BENCHMARK(BM_DirectForward)->Apply(SmallSizes)->Complexity(benchmark::oNSquared);
BENCHMARK(BM_DirectInverse)->Apply(SmallSizes)->Complexity(benchmark::oNSquared);
