// A transform's fingerprint taken from the picture, from the spectrum and from
// the Fourier file, and what it tells apart.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "fourier/Fingerprint.h"
#include "support/ScriptedShell.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

namespace {

// Checks that a fingerprint, each channel's spectrum values at kFingerprintFrequencies, comes out
// the same when summed from the picture's bytes in one pass as when taken from the forward
// spectrum. It also checks that reading it from a written Fourier file gives the spectrum's own
// values. Transformed prepares a noise picture, its statistics and its spectrum. ScaleOf sums each
// channel's average and variation in the order blue, green, red, and that sum scales the
// tolerances of FingerprintsMatch and of the element checks. Further tests show that a mirrored
// picture, a weighted spectrum, a NaN, or a short, other-sized or non-finite file is refused.
std::array<double, 3> ScaleOf(const CFourierTransform& e) {
    return {e.m_dAverageBlue + e.m_dVariationBlue, e.m_dAverageGreen + e.m_dVariationGreen,
            e.m_dAverageRed + e.m_dVariationRed};
}

// A noise picture with its engine, statistics and forward transform.
struct Transformed : EngineWithBuffers {
    // ComputeStatistics runs first so the averages and variations that ScaleOf and the tests read
    // are filled before any check.
    Transformed(int width, int height) : EngineWithBuffers(width, height) {
        engine->ComputeStatistics(Pixels());
        engine->Forward(Pixels(), spectrum.data(), flags.data());
    }
    TransformFingerprint OfPicture() {
        return FingerprintOfPicture(Pixels(), engine->m_sizePicture, engine->m_sizeBits.cx);
    }
    // GetHalfSize gives the half sizes the spectrum functions take; for 64 × 48 that is {32, 24}.
    TransformFingerprint OfSpectrum() const { return FingerprintOfSpectrum(spectrum.data(), engine->GetHalfSize()); }
};

class Fingerprint : public testing::TestWithParam<CSize> {};

}  // namespace

// The one-pass sums from the bytes give the transform's own values, at every size
// (the smallest lack some frequencies, which count as zero on both sides).
TEST_P(Fingerprint, FromThePictureEqualsTheTransformsLowFrequencies) {
    Transformed t(GetParam().cx, GetParam().cy);
    const TransformFingerprint fromPicture = t.OfPicture();
    const TransformFingerprint fromSpectrum = t.OfSpectrum();
    // The tolerance is 1e-11 of the channel's scale: an average of 120 with a variation of 40
    // allows 1.6e-9.
    EXPECT_TRUE(FingerprintsMatch(fromPicture, fromSpectrum, ScaleOf(*t.engine)));
    for (int c = 0; c < 3; ++c) {
        for (std::size_t k = 0; k < kFingerprintFrequencies.size(); ++k) {
            const double scale = ScaleOf(*t.engine)[c];
            EXPECT_NEAR(fromPicture.values[c][k].m_re, fromSpectrum.values[c][k].m_re, 1e-11 * scale);
            EXPECT_NEAR(fromPicture.values[c][k].m_im, fromSpectrum.values[c][k].m_im, 1e-11 * scale);
        }
        // The real part of the first fingerprint value must equal the channel's average to within
        // four ULPs, with channels in the order blue, green, red.
        EXPECT_DOUBLE_EQ(fromPicture.values[c][0].m_re, (c == 0   ? t.engine->m_dAverageBlue
                                                         : c == 1 ? t.engine->m_dAverageGreen
                                                                  : t.engine->m_dAverageRed));
    }
}

INSTANTIATE_TEST_SUITE_P(AcceptedSizes, Fingerprint,
                         testing::Values(CSize{4, 2}, CSize{8, 4}, CSize{12, 10}, CSize{60, 30}, CSize{64, 48},
                                         CSize{320, 240}),
                         SizeCaseName);

// Same size and averages are not enough: a mirrored picture or a weighted and
// renormalised spectrum is not the picture's transform.
TEST(FingerprintCases, MirroredPictureAndWeightedSpectrumDoNotMatch) {
    Transformed t(64, 48);
    const std::array<double, 3> scale = ScaleOf(*t.engine);

    // StoredPixel reads the original at 63 − x, so the mirror holds the same bytes per channel and
    // hence the same averages.
    HDIB mirrored = MakePicture24(64, 48, [&t](int x, int y, int c) { return StoredPixel(t.picture, 63 - x, y)[c]; });
    const TransformFingerprint ofMirror =
        FingerprintOfPicture(DibPixels(mirrored.Lock(), 0), {64, 48}, t.engine->m_sizeBits.cx);
    EXPECT_EQ(ofMirror.values[0][0], t.OfPicture().values[0][0]);  // the same averages
    // The mirror's fingerprint is compared with the original's spectrum and must not match.
    EXPECT_FALSE(FingerprintsMatch(ofMirror, t.OfSpectrum(), scale));

    std::vector<CComplex> weighted = t.spectrum;
    // The weighted copy goes through ApplyDistribution and then through NormaliseChannel per
    // channel with the picture's own average and variation, so the weighting is what sets it apart
    // from the picture's transform.
    t.engine->ApplyDistribution(weighted.data(), 2.0, DistributionInvR);
    t.engine->NormaliseChannel(weighted.data(), 0, t.engine->m_dAverageBlue, t.engine->m_dVariationBlue);
    t.engine->NormaliseChannel(weighted.data(), 1, t.engine->m_dAverageGreen, t.engine->m_dVariationGreen);
    t.engine->NormaliseChannel(weighted.data(), 2, t.engine->m_dAverageRed, t.engine->m_dVariationRed);
    EXPECT_FALSE(FingerprintsMatch(FingerprintOfSpectrum(weighted.data(), {32, 24}), t.OfPicture(), scale));

    // A single NaN must make the fingerprints differ, even against the very fingerprint it was
    // copied from.
    TransformFingerprint withNaN = t.OfSpectrum();
    withNaN.values[2][3].m_im = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(FingerprintsMatch(withNaN, t.OfSpectrum(), scale));
}

// The file's values are the written spectrum's, bit for bit; anything but a
// complete file of the asked size with finite values gives no fingerprint.
TEST(FingerprintCases, ReadFromAFourierFileOnlyWhenCompleteAndFinite) {
    ScriptedShell shell;
    TempFolder folder;
    Transformed t(64, 48);
    const std::string path = folder.Path("a.ft");
    ASSERT_TRUE(t.engine->WriteFourier(path, t.spectrum.data()));
    const TransformFingerprint written = t.OfSpectrum();
    TransformFingerprint read;
    ASSERT_TRUE(ReadFourierFingerprint(path, {32, 24}, read));
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);

    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    // Returns a copy of the file with the real part of one record replaced by value's bytes, least
    // significant first. For example, record 3 covers bytes 56 to 63.
    const auto spoilRecord = [&bytes](std::int64_t record, double value) {
        std::vector<std::uint8_t> b = bytes;
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            b[8 + 16 * record + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
        return b;
    };
    // Four refusals are tested: the wrong half size asked, a file one 16-byte record short, and an
    // infinite or a NaN real part in a record that FingerprintRecordIndex locates.
    const struct {
        const char* name;
        std::vector<std::uint8_t> content;
        CSize half;
    } cases[] = {
        {"other size asked", bytes, {16, 24}},
        {"one record short", {bytes.begin(), bytes.end() - 16}, {32, 24}},
        {"infinite (1, 0) in red", spoilRecord(FingerprintRecordIndex(1, 2, {32, 24}), std::numeric_limits<double>::infinity()), {32, 24}},
        {"NaN mean in blue", spoilRecord(FingerprintRecordIndex(0, 0, {32, 24}), std::numeric_limits<double>::quiet_NaN()), {32, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.content);
        // untouched starts equal to written, so the memcmp shows that a refusal leaves the output
        // as it was.
        TransformFingerprint untouched = written;
        EXPECT_FALSE(ReadFourierFingerprint(path, c.half, untouched));
        EXPECT_EQ(std::memcmp(&untouched, &written, sizeof untouched), 0);
    }
    EXPECT_FALSE(ReadFourierFingerprint(folder.Path("missing.ft"), {32, 24}, read));
    // Neither these refusals nor the missing file shows a message.
    EXPECT_TRUE(shell.Messages().empty());
}
