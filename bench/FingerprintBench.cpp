// What telling the document's own transform from any other costs: the fingerprint
// from the picture (when opening beside a Fourier file) against the forward
// transform it spares, and the checked read-back of the Fourier file (length,
// finite values, fingerprint) against the plain read.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchSupport.h"
#include "fourier/Fingerprint.h"

namespace {

constexpr int kSizes[][2] = {{1920, 960}, {4096, 4096}};

std::string Size(int w, int h) {
    std::string text = "/";  // appended piece by piece: GCC 12 at -O3 misreads the chained form
    text += std::to_string(w);
    text += '/';
    text += std::to_string(h);
    return text;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const auto& s : kSizes) {
        b->Args({s[0], s[1]});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The workspace with its transform computed and written to a Fourier file.
struct Written : Workspace {
    Written(int w, int h)
        : Workspace(w, h),
          path((std::filesystem::temp_directory_path() / ("fingerprint-bench-" + std::to_string(::getpid()) + ".ft"))
                   .string()) {
        engine->Forward(bits.data(), spectrum.data(), flags.data());
        engine->WriteFourier(path, spectrum.data());
    }
    ~Written() { std::remove(path.c_str()); }
    std::string path;
};

void BM_Forward(benchmark::State& state) {
    Workspace ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        ws.engine->Forward(ws.bits.data(), ws.spectrum.data(), ws.flags.data());
        benchmark::DoNotOptimize(ws.spectrum.data());
    }
}

void BM_FingerprintOfPicture(benchmark::State& state) {
    const Workspace ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        TransformFingerprint fp = FingerprintOfPicture(ws.bits.data(), ws.engine->m_sizePicture, ws.stride);
        benchmark::DoNotOptimize(fp);
    }
}

void BM_ReadFourier(benchmark::State& state) {
    Written ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ws.engine->ReadFourier(ws.path, ws.spectrum.data()));
    }
}

void BM_CheckedReadBack(benchmark::State& state) {
    Written ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const TransformFingerprint own = FingerprintOfSpectrum(ws.spectrum.data(), ws.engine->GetHalfSize());
    const std::array<double, 3> scale{255.0, 255.0, 255.0};
    for (auto _ : state) {
        const bool ok = ws.engine->ReadFourierIfIntact(ws.path, ws.spectrum.data()) &&
                        FingerprintsMatch(FingerprintOfSpectrum(ws.spectrum.data(), ws.engine->GetHalfSize()), own,
                                          scale);
        benchmark::DoNotOptimize(ok);
    }
}

BENCHMARK(BM_Forward)->Apply(Sizes);
BENCHMARK(BM_FingerprintOfPicture)->Apply(Sizes);
BENCHMARK(BM_ReadFourier)->Apply(Sizes);
BENCHMARK(BM_CheckedReadBack)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    return RunAndSummarise(argc, argv, [](const RunTimes& times) {
        for (const auto& s : kSizes) {
            const std::string size = Size(s[0], s[1]);
            PrintRatio(times, "fingerprint from the picture / Forward" + size, "BM_FingerprintOfPicture" + size,
                       "BM_Forward" + size, "target well below 1x");
            PrintRatio(times, "checked read-back / plain read" + size, "BM_CheckedReadBack" + size,
                       "BM_ReadFourier" + size, "target near 1x");
        }
    });
}
