#pragma once

#include <string>

// The two settings records of a document: one Fourier operation (the current
// one, or a queue slot) and the colour settings of the Result.

// One Fourier operation with the elapsed times of the last runs.
struct OperationSettings {
    std::string strTimeConstant = " ";       // elapsed time of the last Constant Distribution
    std::string strTimeR = " ";              // elapsed time of the last 1/R Distribution
    std::string strTimeR2 = " ";             // elapsed time of the last 1/R² Distribution
    std::string strTimeR3 = " ";             // elapsed time of the last 1/R³ Distribution
    std::string strTimeE = " ";              // elapsed time of the last 1/e Distribution
    std::string strTimeFourier = " ";        // last forward transform, or "File Source"
    std::string strTimeAmplification = " ";  // elapsed time of the last (De) Amplification
    std::string strSuffix;                   // name suffix of a queue slot; empty: free slot
    double dParamR = 2.0;                    // parameter of 1/R Distribution
    double dParamR2 = 2.0;                   // parameter of 1/R² Distribution
    double dParamR3 = 2.0;                   // parameter of 1/R³ Distribution
    double dParamE = 2.0;                    // parameter of 1/e Distribution
    double dAmplification = 1.0;             // exponent of (De) Amplification
    int nOperation = 0;                      // 0 Fourier … 6 (De) Amplification, 7 one frequency
    bool bTransformPresent = false;          // a forward transform of the picture exists

    friend bool operator==(const OperationSettings&, const OperationSettings&) = default;
};

// Colour settings of the Result, in percent unless said otherwise.
struct ColorSettings {
    int nAverageBlue = 0;       // offset added to the blue average, percent of 255
    int nVariationBlue = 100;   // blue spread
    int nAverageGreen = 0;      // offset added to the green average, percent of 255
    int nVariationGreen = 100;  // green spread
    int nAverageRed = 0;        // offset added to the red average, percent of 255
    int nVariationRed = 100;    // red spread
    int nLight = 0;             // offset added to all three averages, percent of 255
    int nContrast = 100;        // spread of all three channels
    int nGamma = 50;            // gamma curve position; 50 leaves the values unbent
    int nResultPercent = 100;   // share of the computed picture in the blend with the Original

    friend bool operator==(const ColorSettings&, const ColorSettings&) = default;
};
