/*
 * Averages the spectrum's power over rings of rounded radius and fits a power law to those
 * averages on log–log axes. ComputeRadialSpectrum visits, row by row, only the columns
 * RowHalfWidth allows. It adds each element's |G|² in all three channels to its ring, counts the
 * element, then turns the sums into means. FitPowerLaw takes the logs of one channel's rings with
 * positive power inside a range and fits a least-squares line; DefaultFitRange gives a usual
 * range.
 */
#include "fourier/RadialSpectrum.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "fourier/SpectrumPicture.h"

namespace {

// The largest |u| whose (u, v) still lies in a ring of radius ≤ maxRadius:
// u² + v² ≤ maxRadius² + maxRadius, as ring r ends below (r + ½)².
int RowHalfWidth(int v, int maxRadius) {
    // 64-bit arithmetic keeps the squares from overflowing int. A negative limit means the row
    // lies wholly outside the outermost ring.
    const std::int64_t limit = static_cast<std::int64_t>(maxRadius) * maxRadius + maxRadius - static_cast<std::int64_t>(v) * v;
    if (limit < 0) {
        return -1;
    }
    // The double square root can be off by one for large limits, and the two loops move u to the
    // exact floor of √limit. E.g. maxRadius 4, v 2: limit = 16 + 4 − 4 = 16, so u = 4, while (5,
    // 2) with R ≈ 5.39 falls in ring 5.
    auto u = static_cast<int>(std::sqrt(static_cast<double>(limit)));
    while (static_cast<std::int64_t>(u + 1) * (u + 1) <= limit) {
        ++u;
    }
    while (static_cast<std::int64_t>(u) * u > limit) {
        --u;
    }
    return u;
}

}  // namespace

RadialSpectrum ComputeRadialSpectrum(std::span<const CComplex> spectrum, CSize size) {
    const int w = size.cx;
    const int h = size.cy;
    if (!FitsSpectrum(spectrum, size)) {
        return {};
    }
    RadialSpectrum radial;
    const int maxRadius = std::min(w, h) / 2;
    // Rings 0 to maxRadius inclusive: 640 × 480 gives maxRadius 240 and 241 rings.
    const auto rings = static_cast<std::size_t>(maxRadius) + 1;
    // Without memory for the rings the result is empty, as for a spectrum that does not fit.
    try {
        radial.counts.assign(rings, 0);
        for (auto& p : radial.power) {
            p.assign(rings, 0.0);
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    const std::size_t plane = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const int hw = w / 2;
    const int hh = h / 2;
    std::int64_t* counts = radial.counts.data();
    double* sums[3] = {radial.power[0].data(), radial.power[1].data(), radial.power[2].data()};
    // Only the rows and columns inside the outermost ring are read.
    for (int v = std::max(-hh, -maxRadius); v <= std::min(hh - 1, maxRadius); ++v) {
        const int half = RowHalfWidth(v, maxRadius);
        const int uFirst = std::max(-hw, -half);
        const int uLast = std::min(hw - 1, half);
        // row points at the u = 0 element of row v in channel 0. So row[u] accepts negative u, and
        // row[c·plane + u] reaches the same element in channel c.
        const CComplex* row = spectrum.data() + static_cast<std::size_t>(v + hh) * w + hw;  // indexed by u
        for (int u = uFirst; u <= uLast; ++u) {
            // Rounds to the nearest ring. RowHalfWidth keeps the result at most maxRadius, so
            // counts and sums are never indexed past their end.
            const auto ring = static_cast<std::size_t>(std::sqrt(static_cast<double>(u * u + v * v)) + 0.5);
            ++counts[ring];
            for (std::size_t c = 0; c < 3; ++c) {
                const CComplex& g = row[c * plane + u];
                sums[c][ring] += g.m_re * g.m_re + g.m_im * g.m_im;
            }
        }
    }
    for (std::size_t r = 0; r < rings; ++r) {
        for (double* sum : sums) {
            // A ring with no element is set to 0 instead of dividing by zero.
            sum[r] = counts[r] > 0 ? sum[r] / static_cast<double>(counts[r]) : 0.0;
        }
    }
    // Set last, so every early return above leaves nMaxRadius 0.
    radial.nMaxRadius = maxRadius;
    return radial;
}

PowerLawFit FitPowerLaw(const RadialSpectrum& radial, int c, RadiusRange range) {
    PowerLawFit fit;
    // The negated comparison also rejects a range with a NaN end.
    if (c < 0 || c > 2 || radial.nMaxRadius < 1 || !(range.first <= range.last)) {
        return fit;
    }
    // The ends are rounded inward to whole radii and clamped to 1 .. nMaxRadius, since ring 0 has
    // no logarithm. E.g. range 2.5 .. 10.2 with nMaxRadius 8 uses rings 3 .. 8.
    const int first = static_cast<int>(std::max(1.0, std::ceil(range.first)));
    const int last = static_cast<int>(std::min(static_cast<double>(radial.nMaxRadius), std::floor(range.last)));
    // (log10 r, log10 P) of the rings that take part; at most 2049 of them.
    std::vector<std::pair<double, double>> points;
    double sx = 0.0;
    double sy = 0.0;
    try {
        for (int r = first; r <= last; ++r) {
            const double p = radial.power[c][r];
            // Rings of zero mean power have no logarithm and are left out.
            if (p > 0.0) {
                points.emplace_back(std::log10(static_cast<double>(r)), std::log10(p));
                sx += points.back().first;
                sy += points.back().second;
            }
        }
    } catch (const std::bad_alloc&) {
        return fit;
    }
    // Fewer than two points give no line. With two or more, the radii differ, so sxx is positive.
    if (points.size() < 2) {
        return fit;
    }
    // Deviations from the means, so that a narrow range keeps its precision.
    const double mx = sx / static_cast<double>(points.size());
    const double my = sy / static_cast<double>(points.size());
    double sxx = 0.0;
    double sxy = 0.0;
    for (const auto& [x, y] : points) {
        sxx += (x - mx) * (x - mx);
        sxy += (x - mx) * (y - my);
    }
    fit.dSlope = sxy / sxx;
    fit.dIntercept = my - fit.dSlope * mx;
    fit.nRings = static_cast<int>(points.size());
    return fit;
}

RadiusRange DefaultFitRange(CSize size) {
    // Uses an integer quarter: 640 × 480 gives 2 .. 120. Below 8 pixels the upper end falls under
    // 2, and FitPowerLaw returns no fit.
    return {2.0, static_cast<double>(std::min(size.cx, size.cy) / 4)};
}
