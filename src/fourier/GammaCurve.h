#pragma once

// The gamma curve of the colour transform of AdjustChannel,
// apart so that its values can be checked without rounding to bytes.

// G = ((100 − nGamma) / nGamma)²; +∞ at nGamma = 0.
double GammaFactor(int nGamma);

// t / (t · (1/255) · (1 − G) + G) with G = GammaFactor(nGamma); t itself at
// nGamma = 50. At the ends, where the formula is undefined, the natural limits:
// nGamma = 0 gives 255 for t ≥ 255 and 0 below; nGamma = 100 gives 255 for
// t > 0 and 0 otherwise.
double GammaCurve(double t, int nGamma, double dFactor);
