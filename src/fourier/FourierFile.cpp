// The Fourier file, little-endian int32 half width and half height,
// then the spectrum buffer record by record (real part, imaginary part).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "fourier/Fingerprint.h"
#include "fourier/FourierTransform.h"
#include "platform/ByteOrder.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"
#include "platform/Shell.h"

namespace {

static_assert(std::numeric_limits<double>::is_iec559, "the Fourier file stores IEEE 754 binary64 doubles");
static_assert(sizeof(double) == sizeof(std::uint64_t));

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordBytes = 16;  // real part, imaginary part
// On a little-endian host the buffer is the file's record area byte for byte.
constexpr bool kBlockTransfer = std::endian::native == std::endian::little;
// Records converted at a time on other hosts.
constexpr std::size_t kChunkRecords = 4096;
// Records moved between progress reports (4 MB): a large spectrum takes seconds to write.
constexpr std::size_t kSliceRecords = std::size_t{1} << 18;

void PutDouble(std::uint8_t* p, double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

double GetDouble(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

// Moves `count` records slice by slice through transfer(first, n), telling the shell how far it has come.
template <typename Transfer>
bool InSlices(std::size_t count, Transfer transfer) {
    ProgressCounter progress(static_cast<std::int64_t>((count + kSliceRecords - 1) / kSliceRecords));
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kSliceRecords, count - done);
        if (!transfer(done, n)) {
            return false;
        }
        done += n;
        progress.StepDone();
    }
    return true;
}

bool WriteRecords(std::FILE* file, const CComplex* pSpectrum, std::size_t count) {
    if (count == 0) {
        return true;
    }
    if constexpr (kBlockTransfer) {
        return InSlices(count, [&](std::size_t first, std::size_t n) {
            return std::fwrite(pSpectrum + first, kRecordBytes, n, file) == n;
        });
    } else {
        auto chunk = std::make_unique<std::uint8_t[]>(kChunkRecords * kRecordBytes);
        for (std::size_t done = 0; done < count;) {
            const std::size_t n = std::min(kChunkRecords, count - done);
            for (std::size_t i = 0; i < n; ++i) {
                PutDouble(&chunk[i * kRecordBytes], pSpectrum[done + i].m_re);
                PutDouble(&chunk[i * kRecordBytes + 8], pSpectrum[done + i].m_im);
            }
            if (std::fwrite(chunk.get(), kRecordBytes, n, file) != n) {
                return false;
            }
            done += n;
        }
        return true;
    }
}

bool ReadRecords(std::FILE* file, CComplex* pSpectrum, std::size_t count) {
    if (count == 0) {
        return true;
    }
    if constexpr (kBlockTransfer) {
        return InSlices(count, [&](std::size_t first, std::size_t n) {
            return std::fread(pSpectrum + first, kRecordBytes, n, file) == n;
        });
    } else {
        auto chunk = std::make_unique<std::uint8_t[]>(kChunkRecords * kRecordBytes);
        for (std::size_t done = 0; done < count;) {
            const std::size_t n = std::min(kChunkRecords, count - done);
            if (std::fread(chunk.get(), kRecordBytes, n, file) != n) {
                return false;
            }
            for (std::size_t i = 0; i < n; ++i) {
                pSpectrum[done + i] = {GetDouble(&chunk[i * kRecordBytes]), GetDouble(&chunk[i * kRecordBytes + 8])};
            }
            done += n;
        }
        return true;
    }
}

// Length of an open file in bytes, the position restored; −1 when unknown.
std::int64_t FileLength(std::FILE* file) {
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long length = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0) {
        return -1;
    }
    return length;
}

void ReadHalfSize(const std::uint8_t* header, CSize& half) {
    half = {ReadLE32Signed(header), ReadLE32Signed(header + 4)};
}

enum class SpectrumRead { Ok, NotOpened, OtherSize, FileError };

// Whether none of the n doubles at `p` has the all-ones exponent of an infinity or
// NaN. An integer test over the bits, so the loop runs in vector registers.
bool AllFinite(const double* p, std::size_t n) {
    constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;
    std::uint64_t anyNonFinite = 0;
    for (std::size_t i = 0; i < n; ++i) {
        anyNonFinite |= static_cast<std::uint64_t>((std::bit_cast<std::uint64_t>(p[i]) & kExponent) == kExponent);
    }
    return anyNonFinite == 0;
}

// Records of a Fourier file of half sizes `half`: three channels of 2·half.cx × 2·half.cy.
std::size_t RecordCount(CSize half) {
    return 3 * 4 * static_cast<std::size_t>(half.cx) * static_cast<std::size_t>(half.cy);
}

// Opens a Fourier file whose header gives `half` and whose length is exactly that
// of its records (a short one would mix old and new elements, a long one is not
// what was written), standing after the header; Ok, or why not.
SpectrumRead OpenSpectrumFile(const std::string& path, CSize half, FilePtr& file) {
    file = OpenRegularFile(path);
    if (!file) {
        return SpectrumRead::NotOpened;
    }
    // An incomplete header is no header.
    std::uint8_t header[kHeaderBytes];
    if (std::fread(header, 1, kHeaderBytes, file.get()) != kHeaderBytes) {
        return SpectrumRead::FileError;
    }
    CSize found;
    ReadHalfSize(header, found);
    if (found != half) {
        return SpectrumRead::OtherSize;
    }
    const auto expected = static_cast<std::int64_t>(kHeaderBytes + kRecordBytes * RecordCount(half));
    return FileLength(file.get()) == expected ? SpectrumRead::Ok : SpectrumRead::FileError;
}

// Reads a whole Fourier file of half sizes `half` into the buffer. The buffer is
// untouched unless the file is what OpenSpectrumFile accepts.
SpectrumRead ReadSpectrumFile(const std::string& path, CSize half, CComplex* pSpectrum) {
    FilePtr file;
    if (const SpectrumRead opened = OpenSpectrumFile(path, half, file); opened != SpectrumRead::Ok) {
        return opened;
    }
    return ReadRecords(file.get(), pSpectrum, RecordCount(half)) ? SpectrumRead::Ok : SpectrumRead::FileError;
}

}  // namespace

bool CFourierTransform::WriteFourier(const std::string& path, const CComplex* pSpectrum) const {
    // The file appears under its name only when complete.
    ReplacingFile out(path);
    if (!out.Open()) {
        return false;
    }
    std::uint8_t header[kHeaderBytes];
    WriteLE32(header, static_cast<std::uint32_t>(m_sizeHalf.cx));
    WriteLE32(header + 4, static_cast<std::uint32_t>(m_sizeHalf.cy));
    return std::fwrite(header, 1, kHeaderBytes, out.Stream()) == kHeaderBytes &&
           WriteRecords(out.Stream(), pSpectrum, 3 * static_cast<std::size_t>(m_nPixels)) && out.Commit();
}

bool CFourierTransform::ReadFourier(const std::string& path, CComplex* pSpectrum) const {
    switch (ReadSpectrumFile(path, m_sizeHalf, pSpectrum)) {
        case SpectrumRead::Ok: return true;
        case SpectrumRead::NotOpened: return false;
        case SpectrumRead::OtherSize:
            ShowMessage("Error in Fourier file size data. ", MessageButtons::Ok, MessageIcon::None);
            return false;
        case SpectrumRead::FileError: break;
    }
    ShowMessage(path + ": File error", MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
}

bool CFourierTransform::ReadFourierIfIntact(const std::string& path, CComplex* pSpectrum) const {
    const std::size_t count = 3 * static_cast<std::size_t>(m_nPixels);
    return ReadSpectrumFile(path, m_sizeHalf, pSpectrum) == SpectrumRead::Ok &&
           AllFinite(&pSpectrum[0].m_re, 2 * count);
}

bool CFourierTransform::FourierFileValuesFinite(const std::string& path) {
    FilePtr file = OpenRegularFile(path);
    if (!file || std::fseek(file.get(), static_cast<long>(kHeaderBytes), SEEK_SET) != 0) {
        return false;
    }
    auto chunk = std::make_unique<double[]>(kChunkRecords * 2);
    for (;;) {
        const std::size_t got = std::fread(chunk.get(), 8, kChunkRecords * 2, file.get());
        if constexpr (!kBlockTransfer) {
            for (std::size_t i = 0; i < got; ++i) {  // the file is little-endian
                chunk[i] = GetDouble(reinterpret_cast<const std::uint8_t*>(&chunk[i]));
            }
        }
        if (!AllFinite(chunk.get(), got)) {
            return false;
        }
        if (got < kChunkRecords * 2) {
            return std::ferror(file.get()) == 0;
        }
    }
}

bool CFourierTransform::ReadFourierHeader(const std::string& path, CSize& half) {
    FilePtr file = OpenRegularFile(path);
    if (!file) {
        return false;
    }
    std::uint8_t header[kHeaderBytes];
    if (std::fread(header, 1, kHeaderBytes, file.get()) != kHeaderBytes) {
        // Fewer than 8 bytes is no header: a failure, quiet unless the read itself failed.
        const bool readError = std::ferror(file.get()) != 0;
        file.reset();
        if (readError) {
            ShowMessage(path + ": File error", MessageButtons::Ok, MessageIcon::Exclamation);
        }
        return false;
    }
    ReadHalfSize(header, half);
    return true;
}

bool ReadFourierFingerprint(const std::string& path, CSize half, TransformFingerprint& fingerprint) {
    if (half.cx < 1 || half.cy < 1) {
        return false;
    }
    FilePtr file;
    if (OpenSpectrumFile(path, half, file) != SpectrumRead::Ok) {
        return false;
    }
    TransformFingerprint read;
    for (std::size_t k = 0; k < kFingerprintFrequencies.size(); ++k) {
        for (int c = 0; c < 3; ++c) {
            const std::int64_t index = FingerprintRecordIndex(k, c, half);
            if (index < 0) {
                continue;  // a frequency this size lacks counts as zero
            }
            std::uint8_t record[kRecordBytes];
            if (std::fseek(file.get(), static_cast<long>(kHeaderBytes + kRecordBytes * index), SEEK_SET) != 0 ||
                std::fread(record, 1, kRecordBytes, file.get()) != kRecordBytes) {
                return false;
            }
            read.values[c][k] = {GetDouble(record), GetDouble(record + 8)};
            if (!std::isfinite(read.values[c][k].m_re) || !std::isfinite(read.values[c][k].m_im)) {
                return false;
            }
        }
    }
    fingerprint = read;
    return true;
}
