// The FFTW path against the direct transform, which is the reference.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fourier/SizeRule.h"
#include "support/TestPictures.h"

namespace {

// Compares the engine's default fast (FFTW) path with its direct transform, which serves as the
// reference. It covers forward and inverse at many accepted sizes, after Setup with another size,
// after a move, in the Fourier file each path writes, and at 640 × 480 against sums computed here
// from the pixels. The helpers run both paths on one EngineWithBuffers, each into its own output,
// and compare element by element within kTolerance, an absolute bound of 1e-9. Only when Direct is
// asked for must Forward and Inverse equal the reference bit for bit.
constexpr double kTolerance = 1e-9;

// The size check comes first so the loop never reads past the shorter vector. ASSERT_NEAR returns
// from this helper at the first element that is off by more than kTolerance, and it names that
// element's index.
void ExpectSameSpectrum(const std::vector<CComplex>& fast, const std::vector<CComplex>& direct) {
    ASSERT_EQ(fast.size(), direct.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
        ASSERT_NEAR(fast[i].m_re, direct[i].m_re, kTolerance) << "element " << i;
        ASSERT_NEAR(fast[i].m_im, direct[i].m_im, kTolerance) << "element " << i;
    }
}

void ExpectSamePicture(const std::vector<double>& fast, const std::vector<double>& direct) {
    ASSERT_EQ(fast.size(), direct.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
        ASSERT_NEAR(fast[i], direct[i], kTolerance) << "value " << i;
    }
}

// Forward through the engine's default path and through the direct one.
void ExpectForwardMatchesDirect(EngineWithBuffers& t) {
    // Without this precondition Forward could itself take the direct path, and the comparison
    // below would then pass trivially.
    ASSERT_EQ(t.engine->GetTransformMethod(), TransformMethod::Fast);
    t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    // The reference goes into a separate buffer so the fast result in t.spectrum is still there to
    // compare.
    std::vector<CComplex> direct(t.spectrum.size());
    t.engine->ForwardDirect(t.Pixels(), direct.data(), t.flags.data());
    ExpectSameSpectrum(t.spectrum, direct);
}

// Inverse of `spectrum` through the engine's default path and through the direct one.
void ExpectInverseMatchesDirect(EngineWithBuffers& t, const std::vector<CComplex>& spectrum) {
    // Both paths read the same spectrum and flags. The fast result stays in t.doubles and the
    // reference goes into its own vector.
    t.engine->Inverse(t.doubles.data(), spectrum.data(), t.flags.data());
    std::vector<double> direct(t.doubles.size());
    t.engine->InverseDirect(direct.data(), spectrum.data(), t.flags.data());
    ExpectSamePicture(t.doubles, direct);
}

class FastAgainstDirect : public testing::TestWithParam<CSize> {};

}  // namespace

TEST_P(FastAgainstDirect, ForwardGivesTheDirectSpectrum) {
    EngineWithBuffers t(GetParam().cx, GetParam().cy);
    ExpectForwardMatchesDirect(t);
}

TEST_P(FastAgainstDirect, InverseGivesTheDirectPictureWithoutSymmetry) {
    EngineWithBuffers t(GetParam().cx, GetParam().cy);
    ExpectInverseMatchesDirect(t, MakeRandomSpectrum(t.spectrum.size()));
}

// One frequency kept per channel, on the edges where u = −hw or v = −hh has no partner.
TEST_P(FastAgainstDirect, InverseGivesTheDirectPictureAfterOneFrequency) {
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    // With w = 8, h = 6 the kept frequencies are (1, 0) in channel 0, (−4, −3) in channel 1 and
    // (−1, 2) in channel 2. Each channel also keeps (0, 0).
    const CSize kept[3] = {{1, 0}, {-w / 2, -h / 2}, {-1, h / 2 - 1}};
    // Every element not copied below keeps its value-initialised CComplex value, so the inverse
    // sees only the kept frequencies.
    std::vector<CComplex> modified(t.spectrum.size());
    for (int c = 0; c < 3; ++c) {
        for (CSize f : {CSize{0, 0}, kept[c]}) {
            const int i = t.engine->SpectrumIndex(f.cx, f.cy, c);
            modified[i] = t.spectrum[i];
        }
    }
    ExpectInverseMatchesDirect(t, modified);
}

// Forward, Inverse and ToPicture in a row must give back the picture's bytes exactly, not merely
// within a tolerance, so any rounding left in the doubles must disappear once ToPicture turns them
// into bytes.
TEST_P(FastAgainstDirect, RoundTripGivesBackTheBytes) {
    EngineWithBuffers t(GetParam().cx, GetParam().cy);
    t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    t.engine->Inverse(t.doubles.data(), t.spectrum.data(), t.flags.data());
    std::vector<std::uint8_t> rebuilt(t.doubles.size());
    t.engine->ToPicture(rebuilt.data(), t.doubles.data());
    EXPECT_TRUE(std::equal(rebuilt.begin(), rebuilt.end(), t.Pixels()));
}

// Power-of-two and mixed tables, W < H and W > H, the smallest sizes, and odd half heights.
INSTANTIATE_TEST_SUITE_P(AcceptedSizes, FastAgainstDirect,
                         testing::Values(CSize{4, 2}, CSize{4, 6}, CSize{8, 6}, CSize{8, 8}, CSize{16, 8},
                                         CSize{12, 10}, CSize{12, 20}, CSize{20, 18}, CSize{24, 16}, CSize{36, 30},
                                         CSize{32, 32}, CSize{64, 16}, CSize{60, 50}),
                         SizeCaseName);

// The fast and direct spectra of a 36 × 30 picture must differ somewhere, then become bit for bit
// equal once Direct is set. EXPECT_NE and EXPECT_EQ compare the whole vectors using CComplex
// equality.
TEST(TransformMethod, DirectOnRequestRunsTheReferenceExactly) {
    EngineWithBuffers t(36, 30);
    std::vector<CComplex> direct(t.spectrum.size());
    t.engine->ForwardDirect(t.Pixels(), direct.data(), t.flags.data());

    t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    EXPECT_NE(t.spectrum, direct) << "the default should be the fast path, whose rounding differs";

    t.engine->SetTransformMethod(TransformMethod::Direct);
    EXPECT_EQ(t.engine->GetTransformMethod(), TransformMethod::Direct);
    t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    EXPECT_EQ(t.spectrum, direct);

    // Both inverses start from the direct spectrum, so with Direct set Inverse must repeat
    // InverseDirect exactly.
    std::vector<double> inverse(t.doubles.size());
    t.engine->InverseDirect(inverse.data(), direct.data(), t.flags.data());
    t.engine->Inverse(t.doubles.data(), direct.data(), t.flags.data());
    EXPECT_EQ(t.doubles, inverse);
}

// The engine set up for 8 × 6 is set up again for 12 × 10, for 12 × 10 once more, and then back
// for 8 × 6. Each time both paths must still agree on a picture of the new size.
TEST(TransformLifecycle, SetupWithAnotherSizeAndBackKeepsTheFastPathRight) {
    EngineWithBuffers t(8, 6);
    ExpectForwardMatchesDirect(t);
    for (CSize size : {CSize{12, 10}, CSize{12, 10}, CSize{8, 6}}) {
        SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy);
        // other supplies a picture and buffers of the new size. Its m_sizeBits.cx is the row
        // length in bytes handed to Setup, and n comes from ChooseTransformSize.
        EngineWithBuffers other(size.cx, size.cy);
        CSize chosen;
        const int n = ChooseTransformSize(size.cx, size.cy, chosen);
        t.engine->Setup(size.cx, size.cy, other.engine->m_sizeBits.cx, size.cy, n);
        std::swap(t.engine, other.engine);  // the re-used engine with the new picture and buffers
        ExpectForwardMatchesDirect(other);
        ExpectInverseMatchesDirect(other, MakeRandomSpectrum(other.spectrum.size(), 7));
        // Swapping back hands the re-set-up engine to t for the next round, and other's own engine
        // is destroyed with it at the end of the iteration.
        std::swap(t.engine, other.engine);
    }
}

// The engine is move-constructed into moved and brought back by move assignment. The inverse then
// runs on the spectrum that Forward produced before either move.
TEST(TransformLifecycle, MovedEngineKeepsTransforming) {
    EngineWithBuffers t(12, 10);
    t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    CFourierTransform moved(std::move(*t.engine));
    *t.engine = std::move(moved);
    ExpectForwardMatchesDirect(t);
    ExpectInverseMatchesDirect(t, t.spectrum);
}

TEST(FastFourierFile, MatchesTheFileOfTheDirectTransform) {
    // The records are copied straight into CComplex values below, which reproduces the file's
    // little-endian doubles only on a little-endian host.
    static_assert(std::endian::native == std::endian::little, "records are compared as native doubles");
    namespace fs = std::filesystem;
    // A folder per process id keeps concurrent runs apart.
    const fs::path dir = fs::temp_directory_path() / ("ondulix-fast-ft-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto fileBytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    for (CSize size : {CSize{12, 10}, CSize{64, 16}}) {
        SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy);
        EngineWithBuffers t(size.cx, size.cy);
        t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
        ASSERT_TRUE(t.engine->WriteFourier((dir / "fast.ft").string(), t.spectrum.data()));
        // t.spectrum is overwritten with the reference only after fast.ft has been written from
        // the fast result.
        t.engine->ForwardDirect(t.Pixels(), t.spectrum.data(), t.flags.data());
        ASSERT_TRUE(t.engine->WriteFourier((dir / "direct.ft").string(), t.spectrum.data()));

        const std::vector<char> fast = fileBytes(dir / "fast.ft");
        const std::vector<char> direct = fileBytes(dir / "direct.ft");
        // The file holds an 8-byte header and 48 bytes per pixel, three channels of 16-byte
        // records: 12 × 10 gives 8 + 5760 = 5768 bytes.
        ASSERT_EQ(fast.size(), 8 + 48u * size.cx * size.cy);
        ASSERT_EQ(direct.size(), fast.size());
        EXPECT_TRUE(std::equal(fast.begin(), fast.begin() + 8, direct.begin())) << "headers differ";
        std::vector<CComplex> fastRecords(t.spectrum.size());
        std::vector<CComplex> directRecords(t.spectrum.size());
        // The records are compared as doubles within kTolerance, since the two paths may round
        // differently. Only the headers must match byte for byte.
        std::memcpy(fastRecords.data(), fast.data() + 8, fast.size() - 8);
        std::memcpy(directRecords.data(), direct.data() + 8, direct.size() - 8);
        ExpectSameSpectrum(fastRecords, directRecords);
    }
    std::error_code ignored;
    // Passing an error_code makes a failed cleanup report into it instead of throwing.
    fs::remove_all(dir, ignored);
}

// Large pictures split the copies into and out of FFTW over two threads; the
// direct transform is too slow there, so sampled elements are checked against
// the defining sums instead.
TEST(FastTransformLarge, TwoThreadedCopiesGiveTheDefiningSums) {
    constexpr int w = 640, h = 480;
    constexpr double kPi = 3.14159265358979323846;
    EngineWithBuffers t(w, h);
    CFourierTransform& e = *t.engine;
    e.Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    // Rows are m_sizeBits.cx bytes apart and pixels three bytes wide, so channel c of (x, y) is at
    // y·stride + 3x + c.
    const int stride = e.m_sizeBits.cx;
    // Each sample is (u, v, channel). (−320, −240) and (319, 239) are the lowest and highest (u,
    // v) the spectrum indexes at this size.
    const int samples[][3] = {{0, 0, 0}, {1, 0, 2}, {-320, -240, 1}, {319, 239, 0}, {-7, 113, 2}, {200, -1, 1}};
    for (const auto& [u, v, c] : samples) {
        double re = 0, im = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The phase is taken about the centre (x − w/2, y − h/2), and the sum divided by
                // w·h is the expected value. For (0, 0, 0) the phase is zero, so the expected
                // value is channel 0's mean byte.
                const double phase = -2 * kPi * (double(u) * (x - w / 2) / w + double(v) * (y - h / 2) / h);
                re += t.Pixels()[y * stride + 3 * x + c] * std::cos(phase);
                im += t.Pixels()[y * stride + 3 * x + c] * std::sin(phase);
            }
        }
        const CComplex g = t.spectrum[e.SpectrumIndex(u, v, c)];
        EXPECT_NEAR(g.m_re, re / (w * h), 1e-9) << u << ", " << v << ", " << c;
        EXPECT_NEAR(g.m_im, im / (w * h), 1e-9) << u << ", " << v << ", " << c;
    }

    // The inverse must give each byte back as a double within 1e-9, compared index for index with
    // the picture's bytes.
    e.Inverse(t.doubles.data(), t.spectrum.data(), t.flags.data());
    for (std::size_t i = 0; i < t.doubles.size(); ++i) {
        ASSERT_NEAR(t.doubles[i], t.Pixels()[i], 1e-9) << i;
    }
}
