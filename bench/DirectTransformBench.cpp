// Cost of the direct transforms at small sizes, to keep their growth on record:
// about (W·H)^2 bucket additions, less what the multiples save.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "fourier/FourierTransform.h"
#include "fourier/SizeRule.h"

namespace {

struct Workspace {
    Workspace(int w, int h) {
        CSize size;
        const int n = ChooseTransformSize(w, h, size);
        stride = 3 * w;
        engine->Setup(w, h, stride, h, n);
        bits.resize(static_cast<std::size_t>(stride) * h);
        std::uint32_t state = 7;
        for (auto& b : bits) {
            state = state * 1664525u + 1013904223u;
            b = static_cast<std::uint8_t>(state >> 24);
        }
        spectrum.resize(3ULL * w * h);
        doubles.resize(bits.size());
        flags.resize(static_cast<std::size_t>(w) * h);
    }
    std::unique_ptr<CFourierTransform> engine = std::make_unique<CFourierTransform>();
    int stride;
    std::vector<std::uint8_t> bits;
    std::vector<CComplex> spectrum;
    std::vector<double> doubles;
    std::vector<std::uint8_t> flags;
};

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

// W × H pairs with H = 3W/4, all accepted sizes.
void SmallSizes(benchmark::internal::Benchmark* b) {
    for (int w : {32, 64, 96, 128, 160}) {
        b->Args({w, w * 3 / 4});
    }
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNSquared);
}

}  // namespace

BENCHMARK(BM_DirectForward)->Apply(SmallSizes);
BENCHMARK(BM_DirectInverse)->Apply(SmallSizes);
