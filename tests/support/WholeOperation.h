#pragma once

#include "fourier/FourierTransform.h"
#include "support/TestPictures.h"

// Sets the frequency the one-frequency operation keeps for one scope and
// restores the previous one.
class ScopedFrequency {
public:
    ScopedFrequency(int x, int y);
    ~ScopedFrequency();
    ScopedFrequency(const ScopedFrequency&) = delete;
    ScopedFrequency& operator=(const ScopedFrequency&) = delete;

private:
    int m_x;
    int m_y;
};

// The engine's average and deviation of channel c (0 blue, 1 green, 2 red).
double Average(const CFourierTransform& e, int c);
double Variation(const CFourierTransform& e, int c);

// The document's sequence: normalise channels 0, 1, 2 to the stored statistics.
void NormaliseAll(const CFourierTransform& e, CComplex* spectrum);

// The whole operation on t's picture: statistics, forward, weighting,
// normalisation of the three channels, inverse into t.doubles.
void WeighAndRebuild(EngineWithBuffers& t, DistributionFunc fn, double p);
