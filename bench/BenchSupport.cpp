/*
 * Shared machinery for the benchmark programs: Workspace builds a deterministic noise picture of W
 * × H with its engine and buffers. BareFftw holds planar double copies of the same bytes with six
 * FFTW plans to time against. RunAndSummarise runs the selected benchmarks through a reporter that
 * records seconds per iteration by run name. The summary callback then reads that map through
 * TimeOf and PrintRatio, which find a run by its name prefix.
 */
#include "BenchSupport.h"

#include <sys/resource.h>

#include <cstdio>

#include "fourier/FastTransform.h"
#include "fourier/SizeRule.h"

// A linear congruential step in wrapping 32-bit arithmetic; each byte is the top eight bits of the
// new state, so one seed always yields the same bytes.
void FillNoise(std::uint8_t* bytes, std::size_t count, std::uint32_t seed) {
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<std::uint8_t>(state >> 24);
    }
}

// Rows are packed (stride 3·W bytes), so bits holds exactly 3·W·H bytes and BareFftw can index it
// pixel by pixel; the fixed seed gives every Workspace of one size the same picture.
Workspace::Workspace(int w, int h) {
    CSize size;
    const int n = ChooseTransformSize(w, h, size);
    stride = 3 * w;
    engine->Setup(w, h, stride, h, n);
    bits.resize(static_cast<std::size_t>(stride) * h);
    FillNoise(bits.data(), bits.size(), 7);
    spectrum.resize(3ULL * w * h);
    doubles.resize(bits.size());
    flags.resize(static_cast<std::size_t>(w) * h);
}

void SmallSizes(benchmark::internal::Benchmark* b) {
    for (int w : kSmallWidths) {
        b->Args({w, w * 3 / 4});
    }
    b->Unit(benchmark::kMillisecond);
}

BareFftw::BareFftw(const std::vector<std::uint8_t>& bits, int w, int h, int nThreads, unsigned flags) {
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    // Real-to-complex output keeps W/2 + 1 columns per row: 640 × 480 gives 480 × 321 = 154080
    // complex values per channel plane.
    const std::size_t half = static_cast<std::size_t>(h) * (w / 2 + 1);
    m_real.reset(fftw_alloc_real(3 * pixels));
    m_half.reset(fftw_alloc_complex(3 * half));
    fftw_init_threads();
    fftw_plan_with_nthreads(nThreads);
    for (int c = 0; c < 3; ++c) {
        m_plans.emplace_back(fftw_plan_dft_r2c_2d(h, w, m_real.get() + c * pixels, m_half.get() + c * half, flags));
    }
    for (int c = 0; c < 3; ++c) {
        m_plans.emplace_back(fftw_plan_dft_c2r_2d(h, w, m_half.get() + c * half, m_real.get() + c * pixels, flags));
    }
    // Filled after planning: measuring overwrites the arrays.
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) {
            m_real.get()[c * pixels + i] = bits[3 * i + c];
        }
    }
}

void BareFftw::Forward() {
    for (int c = 0; c < 3; ++c) {
        fftw_execute(m_plans[c].get());
    }
}

void BareFftw::Inverse() {
    for (int c = 3; c < 6; ++c) {
        fftw_execute(m_plans[c].get());
    }
}

namespace {

// The console output as usual, and every run's time kept for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows such as means are skipped, as is a run with no iterations, which
            // would divide by zero.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
                times[kCpuPrefix + run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    RunTimes times;
};

}  // namespace

int RunAndSummarise(int argc, char** argv, const std::function<void(const RunTimes&)>& summarise) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n--- ratios measured in this run (planner flags %s) ---\n",
                FastTransform::kPlannerFlags == FFTW_ESTIMATE ? "FFTW_ESTIMATE" : "other");
    summarise(reporter.times);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}

double TimeOf(const RunTimes& times, const std::string& name) {
    // Matches the key equal to name or continuing with '/': for "X/640/480", "X/640/480/real_time"
    // matches but "X/640/4800" does not; the first match in key order wins.
    for (auto it = times.lower_bound(name); it != times.end() && it->first.starts_with(name); ++it) {
        if (it->first.size() == name.size() || it->first[name.size()] == '/') {
            return it->second;
        }
    }
    return 0.0;
}

void PrintRatio(const RunTimes& times, const std::string& label, const std::string& a, const std::string& b,
                const std::string& target) {
    const double ta = TimeOf(times, a);
    const double tb = TimeOf(times, b);
    if (ta <= 0.0 || tb <= 0.0) {
        return;
    }
    std::printf("%s: %.3f ms / %.3f ms = %.2fx (%s)\n", label.c_str(), ta * 1e3, tb * 1e3, ta / tb, target.c_str());
}
