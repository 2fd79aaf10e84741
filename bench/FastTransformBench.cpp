// The FFTW path against a bare FFTW call on the same picture, against the
// direct transform at small sizes (with the direct one's growth law fitted and
// extrapolated), and at the largest accepted size. FFTW runs threads, so all
// times are wall-clock.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "BenchSupport.h"
#include "fourier/FastTransform.h"

namespace {

void BM_FastForward(benchmark::State& state) {
    Workspace ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ws.engine->Forward(ws.bits.data(), ws.spectrum.data(), ws.flags.data());  // plans made here, off the clock
    for (auto _ : state) {
        ws.engine->Forward(ws.bits.data(), ws.spectrum.data(), ws.flags.data());
        benchmark::DoNotOptimize(ws.spectrum.data());
    }
}

// The spectrum is computed once before timing, so each timed Inverse works from the picture's
// transform.
void BM_FastInverse(benchmark::State& state) {
    Workspace ws(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ws.engine->Forward(ws.bits.data(), ws.spectrum.data(), ws.flags.data());
    for (auto _ : state) {
        ws.engine->Inverse(ws.doubles.data(), ws.spectrum.data(), ws.flags.data());
        benchmark::DoNotOptimize(ws.doubles.data());
    }
}

// Arguments W, H, threads, 1 for FFTW_MEASURE (0: FFTW_ESTIMATE).
void BM_BareForward(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    Workspace ws(w, h);
    // Planning happens in the BareFftw constructor, outside the timed loop; argument 3 picks the
    // planner flags.
    BareFftw bare(ws.bits, w, h, static_cast<int>(state.range(2)), state.range(3) != 0 ? FFTW_MEASURE : FFTW_ESTIMATE);
    for (auto _ : state) {
        bare.Forward();
    }
}

// What a fresh size costs before its first transform: both plans of one channel.
void BM_Planning(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const unsigned flags = state.range(2) != 0 ? FFTW_MEASURE : FFTW_ESTIMATE;
    fftw_plan_with_nthreads(FastTransform::ThreadsFor(static_cast<std::int64_t>(w) * h));
    const std::size_t count = static_cast<std::size_t>(h) * (w / 2 + 1);
    fftw_complex* plane = fftw_alloc_complex(count);
    for (auto _ : state) {
        // Forgetting wisdom each iteration makes every plan start from nothing; otherwise plans
        // after the first would reuse what earlier planning learned and take far less time.
        fftw_forget_wisdom();
        // Both plans work in place on one buffer viewed as doubles and as complex values; h·(W/2 +
        // 1) complex values give the real side the padded rows that in-place transforms need.
        fftw_plan forward = fftw_plan_dft_r2c_2d(h, w, reinterpret_cast<double*>(plane), plane, flags);
        fftw_plan inverse = fftw_plan_dft_c2r_2d(h, w, plane, reinterpret_cast<double*>(plane), flags);
        fftw_destroy_plan(forward);
        fftw_destroy_plan(inverse);
    }
    fftw_free(plane);
}

void FastSizes(benchmark::internal::Benchmark* b) {
    // Wall-clock time, since FFTW runs threads and CPU time would add up the work of all of them.
    b->Args({640, 480})->Args({1920, 960})->Args({4096, 4096})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Estimated plans at one and two threads for all three sizes, measured plans only at two threads
// and the two smaller sizes: eight runs.
void BareSizes(benchmark::internal::Benchmark* b) {
    for (int threads : {1, 2}) {
        b->Args({640, 480, threads, 0})->Args({1920, 960, threads, 0})->Args({4096, 4096, threads, 0});
    }
    b->Args({640, 480, 2, 1})->Args({1920, 960, 2, 1});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// "/a/b/…", the argument part of a run name.
std::string Args(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) {
        text.append(1, '/').append(std::to_string(v));
    }
    return text;
}

std::string Size(int w, int h) {
    return Args({w, h});
}

std::string Bare(int w, int h, int threads, int measure) {
    return "BM_BareForward" + Args({w, h, threads, measure});
}

// Least-squares fit of ln t = ln a + k·ln(W·H) over the small sizes; prints the
// law and the speed-up it implies for the fast run at 640 × 480.
void FitDirectLaw(const RunTimes& times, const std::string& direct, const std::string& fast) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (int w : kSmallWidths) {
        const double t = TimeOf(times, direct + Size(w, w * 3 / 4));
        // Sizes with no recorded direct time drop out of the fit; n counts the ones kept.
        if (t > 0.0) {
            const double x = std::log(static_cast<double>(w) * (w * 3 / 4));
            sx += x, sy += std::log(t), sxx += x * x, sxy += x * std::log(t);
            ++n;
        }
    }
    const double tFast = TimeOf(times, fast + Size(640, 480));
    // Fewer than two points leave the slope's denominator zero, and without the fast time there is
    // nothing to compare against.
    if (n < 2 || tFast <= 0.0) {
        return;
    }
    // Ordinary least squares: slope k = (nΣxy − ΣxΣy) / (nΣx² − (Σx)²), intercept ln a = (Σy −
    // kΣx)/n. If each doubling of W·H quadruples t, k comes out as 2.
    const double k = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double a = std::exp((sy - k * sx) / n);
    // Extrapolates to 640 × 480 = 307200 pixels; a is in seconds and is printed in nanoseconds.
    const double extrapolated = a * std::pow(640.0 * 480.0, k);
    std::printf("%s fitted: t = %.3g ns * (W*H)^%.3f; at 640x480 that is %.0f s, %.0fx the fast %.3f ms "
                "(target >= 10000x)\n",
                direct.c_str(), a * 1e9, k, extrapolated, extrapolated / tFast, tFast * 1e3);
}

void Summarise(const RunTimes& times) {
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 960}}) {
        // Compares against the bare run with the same thread count; bare runs exist only for 1 and
        // 2 threads, so any other count leaves the line out.
        const int threads = FastTransform::ThreadsFor(static_cast<std::int64_t>(w) * h);
        PrintRatio(times, "fast Forward / bare FFTW forward" + Size(w, h), "BM_FastForward" + Size(w, h),
                   Bare(w, h, threads, 0), "target <= 1.5x");
    }
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 960}, std::pair{4096, 4096}}) {
        PrintRatio(times, "bare FFTW, 2 threads / 1 thread" + Size(w, h), Bare(w, h, 2, 0), Bare(w, h, 1, 0),
                   "below 1 means two threads pay");
    }
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 960}}) {
        // Both at two threads, the only count registered with a measured plan.
        PrintRatio(times, "bare FFTW, measured / estimated plan" + Size(w, h), Bare(w, h, 2, 1), Bare(w, h, 2, 0),
                   "execution only");
        PrintRatio(times, "planning, measured / estimated" + Size(w, h), "BM_Planning" + Args({w, h, 1}),
                   "BM_Planning" + Args({w, h, 0}), "paid once per size");
    }
    for (int w : kSmallWidths) {
        const std::string size = Size(w, w * 3 / 4);
        PrintRatio(times, "direct / fast Forward" + size, "BM_DirectForward" + size, "BM_FastForward" + size, "");
        PrintRatio(times, "direct / fast Inverse" + size, "BM_DirectInverse" + size, "BM_FastInverse" + size, "");
    }
    FitDirectLaw(times, "BM_DirectForward", "BM_FastForward");
    FitDirectLaw(times, "BM_DirectInverse", "BM_FastInverse");
}

}  // namespace

// The small sizes join the three large ones so Summarise can pair each direct run with a fast one
// of the same size.
BENCHMARK(BM_FastForward)->Apply(FastSizes)->Apply(SmallSizes);
BENCHMARK(BM_FastInverse)->Apply(FastSizes)->Apply(SmallSizes);
BENCHMARK(BM_BareForward)->Apply(BareSizes);
BENCHMARK(BM_Planning)->Args({640, 480, 0})->Args({1920, 960, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
// Measured planning runs one iteration only; its run name then gains an iteration suffix, which
// TimeOf still matches through its '/' rule.
BENCHMARK(BM_Planning)->Args({640, 480, 1})->Args({1920, 960, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return RunAndSummarise(argc, argv, Summarise);
}
