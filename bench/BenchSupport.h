#pragma once

// What the benchmarks share: a picture with its engine and buffers, bare FFTW
// transforms to compare against, and a run that prints ratios at the end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <fftw3.h>

#include "fourier/FourierTransform.h"

// Fills `count` bytes with the same pseudo-random noise for a given seed.
void FillNoise(std::uint8_t* bytes, std::size_t count, std::uint32_t seed);

// An engine set up for an accepted W × H, a noise picture and the three working buffers.
struct Workspace {
    Workspace(int w, int h);

    std::unique_ptr<CFourierTransform> engine = std::make_unique<CFourierTransform>();
    int stride;
    std::vector<std::uint8_t> bits;
    std::vector<CComplex> spectrum;
    std::vector<double> doubles;
    std::vector<std::uint8_t> flags;
};

// Widths of the small sizes W × 3W/4 where the direct transform still finishes.
inline constexpr int kSmallWidths[] = {32, 64, 96, 128, 160};
// Registers the small sizes, in milliseconds.
void SmallSizes(benchmark::internal::Benchmark* b);

// Three channels in FFTW's own layout, with plain real-to-complex and back plans.
class BareFftw {
public:
    // Plans with `flags` on nThreads threads; the planes hold the picture's channels as doubles.
    BareFftw(const std::vector<std::uint8_t>& bits, int w, int h, int nThreads, unsigned flags);
    // Three forward transforms.
    void Forward();
    // Three inverse transforms (they consume the half spectra).
    void Inverse();

private:
    struct PlanDeleter {
        void operator()(fftw_plan plan) const { fftw_destroy_plan(plan); }
    };
    struct FftwFree {
        void operator()(void* p) const { fftw_free(p); }
    };
    std::unique_ptr<double, FftwFree> m_real;
    std::unique_ptr<fftw_complex, FftwFree> m_half;
    std::vector<std::unique_ptr<std::remove_pointer_t<fftw_plan>, PlanDeleter>> m_plans;  // forward 0..2, inverse 3..5
};

// Seconds per iteration of every benchmark run so far, by run name: wall-clock
// time, and CPU time under the name with kCpuPrefix before it.
using RunTimes = std::map<std::string, double>;
inline const std::string kCpuPrefix = "cpu:";

// Runs the benchmarks selected on the command line, then calls `summarise` with their times.
int RunAndSummarise(int argc, char** argv, const std::function<void(const RunTimes&)>& summarise);

// Seconds per iteration of the run named `name`, or of the first run named `name`/…; 0 if absent.
double TimeOf(const RunTimes& times, const std::string& name);

// Prints "label: a / b = ratio (target)" when both runs are present.
void PrintRatio(const RunTimes& times, const std::string& label, const std::string& a, const std::string& b,
                const std::string& target);
