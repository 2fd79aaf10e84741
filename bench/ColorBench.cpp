// The colour operation as the document runs it (one AdjustColor pass over the
// three channels for blend, gamma, contrast and light) against one plain pass over the same
// bytes: read the double picture and the Original, write the Result.
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "document/DibDoc.h"

namespace {

// Settings that take every step of the transform: blend, gamma curve, contrast, light.
ColorSettings BusySettings() {
    ColorSettings s;
    s.nAverageRed = 5;
    s.nVariationBlue = 90;
    s.nLight = 3;
    s.nContrast = 110;
    s.nGamma = 60;
    s.nResultPercent = 80;
    return s;
}

struct ColorWork {
    ColorWork(int w, int h) : ws(w, h), result(ws.bits.size()) {
        ws.engine->ComputeStatistics(ws.bits.data());
        ws.engine->FromPicture(ws.bits.data(), ws.doubles.data());
    }
    Workspace ws;
    std::vector<std::uint8_t> result;
};

void BM_RunColor(benchmark::State& state) {
    ColorWork work(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const ColorSettings settings = BusySettings();
    for (auto _ : state) {
        ApplyColorSettings(*work.ws.engine, settings, work.ws.bits.data(), work.ws.doubles.data(), work.result.data());
        benchmark::DoNotOptimize(work.result.data());
        benchmark::ClobberMemory();
    }
}

void BM_PlainPass(benchmark::State& state) {
    ColorWork work(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::size_t n = work.result.size();
    const double* picture = work.ws.doubles.data();
    const std::uint8_t* original = work.ws.bits.data();
    std::uint8_t* out = work.result.data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = static_cast<std::uint8_t>(static_cast<int>(picture[i]) ^ original[i]);
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({1920, 1080})->Args({4096, 4096})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RunColor)->Apply(Sizes);
BENCHMARK(BM_PlainPass)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    return RunAndSummarise(argc, argv, [](const RunTimes& times) {
        for (const char* size : {"1920/1080", "4096/4096"}) {
            PrintRatio(times, std::string("RUN_COLOR ") + size, std::string("BM_RunColor/") + size,
                       std::string("BM_PlainPass/") + size, "target <= 3");
        }
    });
}
