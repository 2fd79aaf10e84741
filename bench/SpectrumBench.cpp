// The spectrum pictures and the radial power spectrum against the forward
// transform that produces the spectrum they are made from. A 1920 x 1080
// picture is transformed at 1920 x 960, the size the size rule keeps.
#include <span>
#include <string>

#include "BenchSupport.h"
#include "fourier/RadialSpectrum.h"
#include "fourier/SpectrumPicture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 960;

// The workspace with the spectrum of its picture computed once.
struct Transformed : Workspace {
    Transformed() : Workspace(kWidth, kHeight) { engine->Forward(bits.data(), spectrum.data(), flags.data()); }
    std::span<const CComplex> Spectrum() const { return spectrum; }
};

void BM_Forward(benchmark::State& state) {
    Transformed ws;  // plans made here, off the clock
    for (auto _ : state) {
        ws.engine->Forward(ws.bits.data(), ws.spectrum.data(), ws.flags.data());
        benchmark::DoNotOptimize(ws.spectrum.data());
    }
}

// Argument: 0 for the colour picture, 1 for grey.
void BM_MagnitudePicture(benchmark::State& state) {
    const Transformed ws;
    const auto colors = state.range(0) != 0 ? SpectrumColors::Grey : SpectrumColors::Channels;
    for (auto _ : state) {
        HDIB dib = SpectrumMagnitudeDib(ws.Spectrum(), {kWidth, kHeight}, colors);
        benchmark::DoNotOptimize(dib.Lock());
    }
}

void BM_PhasePicture(benchmark::State& state) {
    const Transformed ws;
    for (auto _ : state) {
        HDIB dib = SpectrumPhaseDib(ws.Spectrum(), {kWidth, kHeight}, SpectrumColors::Channels);
        benchmark::DoNotOptimize(dib.Lock());
    }
}

void BM_RadialSpectrum(benchmark::State& state) {
    const Transformed ws;
    for (auto _ : state) {
        const RadialSpectrum radial = ComputeRadialSpectrum(ws.Spectrum(), {kWidth, kHeight});
        PowerLawFit fits[3];
        for (int c = 0; c < 3; ++c) {
            fits[c] = FitPowerLaw(radial, c, DefaultFitRange({kWidth, kHeight}));
        }
        benchmark::DoNotOptimize(fits);
    }
}

void Summarise(const RunTimes& times) {
    struct Line {
        const char* label;
        const char* run;
        const char* target;
    };
    const Line lines[] = {
        {"magnitude picture, colour / Forward", "BM_MagnitudePicture/0", "target < 1x"},
        {"magnitude picture, grey / Forward", "BM_MagnitudePicture/1", "target < 1x"},
        {"radial spectrum and three fits / Forward", "BM_RadialSpectrum", "target < 1x"},
        {"phase picture, colour / Forward", "BM_PhasePicture", "made on request"},
    };
    // Wall-clock time is what a user waits; CPU time of all threads is the work
    // done, and holds better when other programs share the cores.
    for (const Line& line : lines) {
        PrintRatio(times, std::string(line.label) + ", wall-clock", line.run, "BM_Forward", line.target);
        PrintRatio(times, std::string(line.label) + ", CPU", kCpuPrefix + line.run, kCpuPrefix + "BM_Forward",
                   line.target);
    }
}

}  // namespace

BENCHMARK(BM_Forward)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MagnitudePicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_PhasePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RadialSpectrum)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    return RunAndSummarise(argc, argv, Summarise);
}
