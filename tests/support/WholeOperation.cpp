/*
 * Runs the Fourier engine end to end for tests. It provides a scope guard over the global
 * one-frequency position, per-channel statistics lookup, and the chain of statistics, forward
 * transform, weighting, normalisation and inverse.
 */
#include "support/WholeOperation.h"

// The previous values are saved in the initialiser, before the globals are overwritten.
ScopedFrequency::ScopedFrequency(int x, int y) : m_x(g_nFrequencyX), m_y(g_nFrequencyY) {
    g_nFrequencyX = x;
    g_nFrequencyY = y;
}

ScopedFrequency::~ScopedFrequency() {
    g_nFrequencyX = m_x;
    g_nFrequencyY = m_y;
}

double Average(const CFourierTransform& e, int c) {
    // Any c other than 0 or 1 selects red.
    return c == 0 ? e.m_dAverageBlue : (c == 1 ? e.m_dAverageGreen : e.m_dAverageRed);
}

double Variation(const CFourierTransform& e, int c) {
    return c == 0 ? e.m_dVariationBlue : (c == 1 ? e.m_dVariationGreen : e.m_dVariationRed);
}

void NormaliseAll(const CFourierTransform& e, CComplex* spectrum) {
    for (int c = 0; c < 3; ++c) {
        e.NormaliseChannel(spectrum, c, Average(e, c), Variation(e, c));
    }
}

void WeighAndRebuild(EngineWithBuffers& t, DistributionFunc fn, double p) {
    CFourierTransform& e = *t.engine;
    // The steps must run in this order; NormaliseAll reads the averages and variations the engine
    // holds after ComputeStatistics.
    e.ComputeStatistics(t.Pixels());
    e.Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    e.ApplyDistribution(t.spectrum.data(), p, fn);
    NormaliseAll(e, t.spectrum.data());
    e.Inverse(t.doubles.data(), t.spectrum.data(), t.flags.data());
}
