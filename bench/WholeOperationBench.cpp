// A whole Fourier operation as the document runs it (read the spectrum back
// from the .ft file, weight, normalise three channels, inverse, bytes) against a
// bare FFTW forward and inverse round trip of the same picture.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchSupport.h"
#include "fourier/FastTransform.h"

namespace {

// A .ft file of the picture's spectrum, removed again at the end.
struct FourierFile {
    // The file name carries the process id and the spectrum's length, so concurrent runs and the
    // two sizes do not share a file. The forward transform fills the spectrum before it is
    // written, and written records whether the write succeeded.
    explicit FourierFile(Workspace& ws) {
        path = (std::filesystem::temp_directory_path() /
                ("operation_bench_" + std::to_string(getpid()) + "_" + std::to_string(ws.spectrum.size()) + ".ft"))
                   .string();
        ws.engine->Forward(ws.bits.data(), ws.spectrum.data(), ws.flags.data());
        written = ws.engine->WriteFourier(path, ws.spectrum.data());
    }
    ~FourierFile() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::string path;
    bool written = false;
};

void BM_WholeOperation(benchmark::State& state) {
    Workspace ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // ComputeStatistics runs before the loop, so the averages and variations passed to
    // NormaliseChannel are read after it.
    ws.engine->ComputeStatistics(ws.bits.data());
    const FourierFile file(ws);
    if (!file.written) {
        state.SkipWithError("cannot write the Fourier file");
        return;
    }
    CFourierTransform& e = *ws.engine;
    std::vector<std::uint8_t> result(ws.bits.size());
    for (auto _ : state) {
        // Each iteration reads the spectrum back from the file, so every pass starts from the same
        // data; a failed read ends the timing with an error.
        if (!e.ReadFourier(file.path, ws.spectrum.data())) {
            state.SkipWithError("cannot read the Fourier file");
            break;
        }
        e.ApplyDistribution(ws.spectrum.data(), 10.0, DistributionInvR);
        // Channels 0, 1 and 2 take the blue, green and red statistics respectively.
        e.NormaliseChannel(ws.spectrum.data(), 0, e.m_dAverageBlue, e.m_dVariationBlue);
        e.NormaliseChannel(ws.spectrum.data(), 1, e.m_dAverageGreen, e.m_dVariationGreen);
        e.NormaliseChannel(ws.spectrum.data(), 2, e.m_dAverageRed, e.m_dVariationRed);
        e.Inverse(ws.doubles.data(), ws.spectrum.data(), ws.flags.data());
        e.ToPicture(result.data(), ws.doubles.data());
        benchmark::DoNotOptimize(result.data());
    }
}

void BM_BareRoundTrip(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    Workspace ws(w, h);
    // Thread count and planner flags come from FastTransform, so the bare round trip is planned
    // with its settings.
    BareFftw bare(ws.bits, w, h, FastTransform::ThreadsFor(static_cast<std::int64_t>(w) * h),
                  FastTransform::kPlannerFlags);
    for (auto _ : state) {
        bare.Forward();
        bare.Inverse();
    }
}

void Summarise(const RunTimes& times) {
    PrintRatio(times, "whole operation / bare FFTW round trip at 640x480", "BM_WholeOperation/640/480",
               "BM_BareRoundTrip/640/480", "target <= 2.5x");
    // The large size has no bare counterpart, so only its absolute time is printed, in seconds as
    // TimeOf returns it.
    const double large = TimeOf(times, "BM_WholeOperation/4096/4096");
    if (large > 0.0) {
        std::printf("whole operation at 4096x4096: %.2f s (target well under 5 s)\n", large);
    }
}

}  // namespace

BENCHMARK(BM_WholeOperation)->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareRoundTrip)->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeOperation)->Args({4096, 4096})->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return RunAndSummarise(argc, argv, Summarise);
}
