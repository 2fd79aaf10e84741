// CDibDoc: opening, saving and preparing pictures.
#include <cstring>

#include "document/DibDoc.h"
#include "fourier/Fingerprint.h"
#include "picture/BmpFile.h"
#include "picture/JpegFile.h"
#include "platform/ByteOrder.h"
#include "platform/Shell.h"

namespace {

constexpr const char* kFileFilter =
    "Jpeg files (*.jpg)|*.jpg|Bitmap files (*.bmp)|*.bmp|Fourier files (*.ft)|*.ft|All files(*.*)|*.*||";
constexpr const char* kPathTooLong = "The path is longer than 511 characters.";

// Where the pixel rows of a picture block lie and how they are laid out; invalid
// when the header or the rows do not fit in the block.
struct PixelLayout {
    bool valid = false;
    DibFacts facts;
    std::int64_t pixelOffset = 0;
    std::int64_t rowBytes = 0;
};

PixelLayout DescribePixels(const HDIB& dib) {
    PixelLayout layout;
    if (dib.Size() < kInfoHeaderSize) {
        return layout;
    }
    const std::uint8_t* header = dib.Lock();
    const std::uint32_t headerSize = ReadLE32(header);
    if (headerSize != kInfoHeaderSize && headerSize != kCoreHeaderSize) {
        return layout;
    }
    layout.facts = DibDescribe(header);
    const DibFacts& f = layout.facts;
    const int bits = f.bitCount;
    if (f.size.cx <= 0 || f.size.cy <= 0 || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        return layout;
    }
    layout.pixelOffset = headerSize + f.colorTableBytes;
    layout.rowBytes = DibRowBytes(static_cast<std::int64_t>(f.size.cx) * bits);
    const auto need = static_cast<std::uint64_t>(layout.pixelOffset) +
                      static_cast<std::uint64_t>(layout.rowBytes) * static_cast<std::uint64_t>(f.size.cy);
    layout.valid = need <= dib.Size();
    return layout;
}

// Scales a 5-bit colour part to 8 bits.
std::uint8_t Expand5(unsigned v) {
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}

// A plain 24-bit copy of any picture the readers hand on (1, 4, 8, 16, 24 or 32 bits).
HDIB ConvertTo24(const HDIB& dib, const PixelLayout& layout) {
    const DibFacts& f = layout.facts;
    HDIB out = CreateGreyPicture(f.size.cx, f.size.cy);
    if (!out) {
        return out;
    }
    std::array<DibRgb, 256> table{};
    const auto entries = static_cast<int>(std::min<std::uint32_t>(f.colorCount, 256));
    for (int i = 0; f.bitCount <= 8 && i < entries; ++i) {
        table[i] = DibColorEntry(f.colorTable, i, f.isInfoHeader);
    }
    const std::uint8_t* src = dib.Lock() + layout.pixelOffset;
    std::uint8_t* dst = DibPixels(out.Lock(), 0);
    const std::int64_t dstRow = DibRowBytes(24LL * f.size.cx);
    for (std::int64_t y = 0; y < f.size.cy; ++y) {
        const std::uint8_t* s = src + y * layout.rowBytes;
        std::uint8_t* d = dst + y * dstRow;
        for (int x = 0; x < f.size.cx; ++x, d += 3) {
            switch (f.bitCount) {
                case 1:
                case 4:
                case 8: {
                    int index = s[x];
                    if (f.bitCount == 1) {
                        index = (s[x / 8] >> (7 - x % 8)) & 1;
                    } else if (f.bitCount == 4) {
                        index = x % 2 == 0 ? s[x / 2] >> 4 : s[x / 2] & 0x0F;
                    }
                    const DibRgb rgb = index < entries ? table[index] : DibRgb{};
                    d[0] = rgb.blue;
                    d[1] = rgb.green;
                    d[2] = rgb.red;
                    break;
                }
                case 16: {
                    const unsigned v = ReadLE16(s + 2 * x);
                    d[0] = Expand5(v & 31);
                    d[1] = Expand5((v >> 5) & 31);
                    d[2] = Expand5((v >> 10) & 31);
                    break;
                }
                default: {
                    const int step = f.bitCount / 8;
                    std::memcpy(d, s + static_cast<std::ptrdiff_t>(step) * x, 3);
                    break;
                }
            }
        }
    }
    return out;
}

// Colour-table and 16-bit pictures as 24-bit; fails for more than 24 bits.
HDIB ExpandTo24(const HDIB& dib, const PixelLayout& layout) {
    return layout.facts.bitCount > 24 ? HDIB() : ConvertTo24(dib, layout);
}

// 32-bit pictures as 24-bit: the first three bytes of every pixel.
HDIB Reduce32To24(const HDIB& dib, const PixelLayout& layout) {
    return layout.facts.bitCount != 32 ? HDIB() : ConvertTo24(dib, layout);
}

}  // namespace

HDIB CreateGreyPicture(int width, int height) {
    HDIB dib = CreateDib24(width, height);
    if (dib) {
        std::uint8_t* rows = DibPixels(dib.Lock(), 0);
        const std::int64_t stride = DibRowBytes(24LL * width);
        for (std::int64_t y = 0; y < height; ++y) {
            std::memset(rows + y * stride, 50, 3 * static_cast<std::size_t>(width));
        }
    }
    return dib;
}

bool CDibDoc::OnOpenDocument(const std::string& path) {
    const Outcome outcome = OpenDocument(path);
    // As designed, a picture that was read but could not be prepared opens as an empty document.
    return outcome.IsDone() || m_bPictureRead;
}

Outcome CDibDoc::OpenDocument(const std::string& path) {
    m_bPictureRead = false;
    std::string file = AbsolutePath(path);
    int kind = GetFileKind(file);
    if (kind < FILE_BMP) {
        file = AbsolutePath(CurrentShell().CommandLine());
        kind = GetFileKind(file);
        if (kind < FILE_BMP) {
            return Outcome::FailedUntold(AbsolutePath(path) + ": not a picture (.jpg, .bmp) or Fourier file (.ft)");
        }
    }
    if (file.size() > kMaxPathLength) {
        ShowMessage(kPathTooLong);
        return Outcome::Failed("the path is too long");
    }
    WaitCursor wait;
    Outcome opened = kind == FILE_FOURIER ? OpenFourierFile(file) : OpenPictureFile(file, kind);
    if (opened.IsFailed() && !m_bPictureRead) {
        return opened;
    }
    SetModifiedFlag(false);
    return opened;
}

Outcome CDibDoc::OpenPictureFile(const std::string& path, int nKind) {
    // A failed load leaves the document's pictures as they were.
    HDIB dib;
    CSize size;
    const int loaded = nKind == FILE_BMP ? LoadBmpFile(path, dib, size) : LoadJpegFile(path, dib, size);
    if (loaded == 0) {
        return Outcome::Failed(path + ": the picture could not be read");
    }
    m_bPictureRead = true;
    m_hDIB = std::move(dib);
    m_sizePicture = size;
    SetExtension(nKind);
    TakeExtensionCaseFrom(path);
    const Outcome prepared = PrepareNewPicture(true);
    SetNamesFrom(path);
    if (!prepared) {
        return prepared;
    }
    TransformFingerprint inFile;
    if (FourierFileMatchesPicture(path, inFile)) {
        m_OpSettings.bTransformPresent = true;
        m_OpSettings.strTimeFourier = "File Source";
        // The spectrum stays in the file until an operation needs it.
        m_bFourierFileHoldsTransform = true;
        RememberTransform(DibPixels(m_hDIB.Lock(), 0), inFile);
    }
    return Outcome::Done();
}

Outcome CDibDoc::OpenFourierFile(const std::string& path) {
    CSize half;
    // No size the engine can hold is larger; anything else is not one of our files.
    if (!CFourierTransform::ReadFourierHeader(path, half) || half.cx < 1 || half.cy < 1 ||
        half.cx > MAX_TABLE_SIZE / 2 || half.cy > MAX_TABLE_SIZE / 2) {
        return Outcome::FailedUntold(path + ": not a Fourier file this program wrote");
    }
    // The transform of a picture is finite everywhere: a NaN or infinity was not written by us.
    if (!CFourierTransform::FourierFileValuesFinite(path)) {
        return Outcome::FailedUntold(path + ": not a Fourier file this program wrote");
    }
    m_bPictureRead = true;
    SetNamesFrom(path);
    // The file read is the one named, whatever its folder, dots or case.
    m_strFourierPath = path;
    const CSize size{2 * half.cx, 2 * half.cy};
    HDIB grey = CreateGreyPicture(size.cx, size.cy);
    if (!grey) {
        return Outcome::FailedUntold("not enough memory for a picture of the Fourier file's size");
    }
    m_hDIB = std::move(grey);
    m_sizePicture = size;
    if (const Outcome prepared = PrepareNewPicture(true); !prepared) {
        return prepared;
    }
    if (!AllocateBuffers(m_sizePicture.cx, m_sizePicture.cy)) {
        return Outcome::Failed("not enough memory for the working buffers");
    }
    m_OpSettings.bTransformPresent = true;
    m_OpSettings.strTimeFourier = "File Source";
    const Outcome rebuilt = RunOperation(RUN_FROM_FOURIER_FILE);
    m_hOriginal = DuplicateDib(m_hDIB);
    if (!m_hOriginal) {
        ShowMessage("Copy handle original failed");
        m_bPictureRead = false;  // as designed, this opening fails
        return Outcome::Failed("no memory for a copy of the picture");
    }
    return rebuilt;
}

void CDibDoc::SetNamesFrom(const std::string& path) {
    m_strBaseName = GetBaseName(path);
    SetPathName(m_strBaseName + m_szExtension);
    m_strFourierPath = m_strBaseName + ".ft";
}

// A Fourier file counts only when it is of this size, not older than the picture,
// and its lowest frequencies are the picture's: anything else is another picture's
// transform, a mirrored picture's or a weighted spectrum saved under this name.
bool CDibDoc::FourierFileMatchesPicture(const std::string& picturePath, TransformFingerprint& inFile) const {
    Shell& shell = CurrentShell();
    const std::optional<std::int64_t> fourierTime = shell.FileWriteTime(m_strFourierPath);
    const std::optional<std::int64_t> pictureTime = shell.FileWriteTime(picturePath);
    if (!fourierTime || !pictureTime || *fourierTime < *pictureTime) {
        return false;
    }
    // Fails unless the file is complete and its half sizes are those of the picture.
    if (!ReadFourierFingerprint(m_strFourierPath, m_Fourier.GetHalfSize(), inFile)) {
        return false;
    }
    const TransformFingerprint ofPicture =
        FingerprintOfPicture(DibPixels(m_hDIB.Lock(), 0), m_sizePicture, m_sizeBits.cx);
    return FingerprintsMatch(inFile, ofPicture, FingerprintScale());
}

Outcome CDibDoc::PrepareNewPicture(bool bNewOriginal) {
    ++m_nResultVersion;
    if (!ConvertResultTo24()) {
        m_hDIB.Reset();
        return Outcome::FailedUntold("the picture cannot be made true colour");
    }
    m_sizeBeforeCut = m_sizePicture;
    CSize keep;
    const int tableSize = ChooseTransformSize(m_sizePicture.cx, m_sizePicture.cy, keep, AskPictureSize);
    if (tableSize == 0) {
        m_hDIB.Reset();
        // With several candidates the sizes dialog was shown, and the user cancelled it.
        return g_nSizeCandidates > 1 ? Outcome::Cancelled()
                                     : Outcome::FailedUntold("the picture has no size the transform can use");
    }
    CropPicture(keep.cx, keep.cy);
    m_Fourier.Setup(m_sizePicture.cx, m_sizePicture.cy, m_sizeBits.cx, m_sizeBits.cy, tableSize);
    m_OpSettings.bTransformPresent = false;
    ForgetTransform();
    m_Fourier.ComputeStatistics(DibPixels(m_hDIB.Lock(), 0));
    if (bNewOriginal) {
        m_hOriginal = DuplicateDib(m_hDIB);
        if (!m_hOriginal) {
            ShowMessage("Copy handle original failed");
        }
    }
    return RunOperation(RUN_RESULT_TO_DOUBLE);
}

// Reads the Result's header into the members and, unless it is a plain 24-bit
// picture already, replaces it by one.
bool CDibDoc::ConvertResultTo24() {
    const PixelLayout layout = DescribePixels(m_hDIB);
    if (!layout.valid) {
        return false;
    }
    m_sizePicture = layout.facts.size;
    m_nColors = static_cast<int>(std::min<std::uint32_t>(layout.facts.colorCount, 256));
    m_nBitCount = layout.facts.bitCount;
    const bool plain24 = m_nBitCount == 24 && layout.facts.isInfoHeader && layout.facts.colorTableBytes == 0;
    if (!plain24) {
        HDIB converted = m_nBitCount <= 24 ? ExpandTo24(m_hDIB, layout) : Reduce32To24(m_hDIB, layout);
        if (!converted) {
            return false;
        }
        m_hDIB = std::move(converted);
        m_nColors = 0;
        m_nBitCount = 24;
    }
    m_sizeBits = {static_cast<int>(DibRowBytes(24LL * m_sizePicture.cx)), m_sizePicture.cy};
    return true;
}

// Keeps the bottom h rows and the left w columns in the Result's own block.
void CDibDoc::CropPicture(int nWidth, int nHeight) {
    std::uint8_t* header = m_hDIB.Lock();
    std::uint8_t* rows = DibPixels(header, 0);
    const std::size_t keptRow = 3 * static_cast<std::size_t>(nWidth);
    const auto oldRow = static_cast<std::size_t>(m_sizeBits.cx);
    for (std::size_t y = 0; y < static_cast<std::size_t>(nHeight); ++y) {
        std::memmove(rows + y * keptRow, rows + y * oldRow, keptRow);
    }
    InitDibHeader24(header, nWidth, nHeight);
    m_sizePicture = {nWidth, nHeight};
    m_sizeBits = {static_cast<int>(keptRow), nHeight};
}

bool CDibDoc::OnSaveDocument(const std::string& path) {
    return SaveDocument(path).IsDone();
}

Outcome CDibDoc::SaveDocument(const std::string& path) {
    const std::string file = AbsolutePath(path);
    if (file.size() > kMaxPathLength) {
        ShowMessage(kPathTooLong);
        return Outcome::Failed("the path is too long");
    }
    SetExtension(GetFileKind(file));
    TakeExtensionCaseFrom(file);
    if (Outcome saved = SavePicture(file); !saved) {
        return saved;
    }
    const std::string oldFourierPath = m_strFourierPath;
    m_strBaseName = GetBaseName(file);
    // Later plain Saves go to the file just written, not to the one opened.
    SetPathName(file);
    SetTitle(m_strBaseName);
    m_strFourierPath = m_strBaseName + ".ft";
    Shell& shell = CurrentShell();
    if (oldFourierPath != m_strFourierPath) {
        const bool moved = !oldFourierPath.empty() && shell.RenameFile(oldFourierPath, m_strFourierPath);
        if (!moved && m_OpSettings.bTransformPresent) {
            m_bFourierFileHoldsTransform = WriteUnmodifiedSpectrum(m_strFourierPath);
        }
    }
    shell.SetCurrentDirectory(GetDirectory(file));
    SetModifiedFlag(false);
    return Outcome::Done();
}

Outcome CDibDoc::SavePicture(const std::string& path) {
    const Outcome notWritten = Outcome::Failed(path + ": the file could not be written");
    switch (GetFileKind(path)) {
        // The bitmap writer says when there is no picture; the JPEG writer is silent about it.
        case FILE_BMP: return SaveBmpFile(path, m_hDIB, 0) != 0 ? Outcome::Done() : notWritten;
        case FILE_JPEG:
            if (!m_hDIB) {
                return Outcome::FailedUntold(path + ": the document holds no picture");
            }
            return SaveJpegFile(path, m_hDIB, 90) != 0 ? Outcome::Done() : notWritten;
        case FILE_FOURIER: {
            // An all-zero spectrum is no transform: there is nothing to save yet.
            if (!m_OpSettings.bTransformPresent) {
                ShowMessage("No Fourier analysis present yet.");
                return Outcome::Failed("no Fourier analysis present yet");
            }
            const auto* spectrum = reinterpret_cast<const CComplex*>(m_hSpectrum.Lock());
            if (spectrum == nullptr || !FillSpectrumWithTransform()) {
                ShowMessage("Internal error\nFt data could not be allocated.");
                return Outcome::Failed("the document holds no spectrum");
            }
            KeepUnmodifiedSpectrumBeforeOverwrite();
            const bool written = m_Fourier.WriteFourier(m_strFourierPath, spectrum);
            m_bFourierFileHoldsTransform = written && m_spectrumState == SpectrumState::Transform;
            return written ? Outcome::Done()
                           : Outcome::FailedUntold(m_strFourierPath + ": the Fourier file could not be written");
        }
        default: return Outcome::FailedUntold(path + ": the program writes .bmp, .jpg and .ft files only");
    }
}

void CDibDoc::OnFileOpen() {
    FileDialogRequest request;
    request.defaultExtension = m_szExtension;
    request.initialName = "*.jpg";
    request.filter = kFileFilter;
    std::string chosen;
    if (!CurrentShell().ShowFileDialog(request, chosen)) {
        return;
    }
    TellUntold(OpenDocument(chosen));
    UpdateAllViews();
}

void CDibDoc::OnFileSaveAs() {
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = m_szExtension;
    request.initialName = "*.jpg";
    request.filter = kFileFilter;
    request.promptOverwrite = true;
    std::string chosen;
    if (!CurrentShell().ShowFileDialog(request, chosen)) {
        return;
    }
    TellUntold(SaveDocument(chosen));
    UpdateAllViews();
}
