// CDibDoc: state, construction and destruction, names and the small services.
#include "document/DibDoc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/Shell.h"

// Each constructed document takes the current value and then increments it, so the first document
// gets serial 0.
int g_nDocumentCount = 0;

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator std::equal also requires equal lengths, so ".jpeg" never matches ".jpg".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

int GetFileKind(const std::string& path) {
    // A path without any '.' is FILE_NONE before its ending is looked at.
    if (path.find('.') == std::string::npos) {
        return FILE_NONE;
    }
    // Only the last three characters count, in lower case. For example, "a.FT" gives ".ft"
    // (FILE_FOURIER) and "x.jpeg" gives "peg" (FILE_OTHER).
    std::string tail = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    for (char& ch : tail) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (tail == "bmp") {
        return FILE_BMP;
    }
    if (tail == ".ft") {
        return FILE_FOURIER;
    }
    if (tail == "jpg") {
        return FILE_JPEG;
    }
    return FILE_OTHER;
}

std::string GetBaseName(const std::string& path) {
    // A dot in a folder name must not cut the path there.
    const std::size_t nameStart = path.find_last_of('/') + 1;  // 0 without a '/'
    // Example: "dir.v2/pic.tar.jpg" searches from 'p' and gives "dir.v2/pic". Without a dot in the
    // name, find gives npos and substr returns the whole path.
    return path.substr(0, path.find('.', nameStart));
}

std::string GetDirectory(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string AbsolutePath(const std::string& path) {
    // An empty path stays empty and is not turned into the current directory.
    if (path.empty()) {
        return path;
    }
    std::filesystem::path full = path;
    if (!full.is_absolute()) {
        full = std::filesystem::path(CurrentShell().CurrentDirectory()) / full;
    }
    // Example: "../a/./b.bmp" with current directory "/home/x" becomes "/home/a/b.bmp".
    return full.lexically_normal().string();
}

void ShowNumbersMessage(std::string_view text, int a, int b) {
    std::string message(text);
    message += "  " + std::to_string(a) + "  " + std::to_string(b);
    ShowMessage(message, MessageButtons::Ok, MessageIcon::Exclamation);
}

CDibDoc::CDibDoc() {
    // The undo copy starts equal to the defaults, so Undo Color before any change restores them.
    m_UndoColorSettings = m_ColorSettings;
    SetExtension(FILE_JPEG);
    // Every slot copies the default operation. Since strSuffix is empty, all slots start free.
    m_Queue.fill(m_OpSettings);
    m_nSerial = g_nDocumentCount++;
}

CDibDoc::~CDibDoc() {
    // The working blocks are released first. The Fourier file is deleted only when the option is
    // on and the user answers Yes.
    m_hDIB.Reset();
    m_hSpectrum.Reset();
    m_hDoublePict.Reset();
    m_hFlags.Reset();
    m_hOriginal.Reset();
    if (m_bAskBeforeDelete) {
        const std::string question = "Delete Fourier Transform file:\n" + m_strFourierPath + " ?";
        if (ShowMessage(question, MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes) {
            CurrentShell().DeleteFile(m_strFourierPath);
        }
    }
}

bool CDibDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

void CDibDoc::SetExtension(int nKind) {
    const std::string extension = nKind == FILE_JPEG ? ".jpg" : ".bmp";
    // The case the user typed stays (PHOTO.JPG keeps ".JPG").
    if (!SameIgnoringCase(m_szExtension, extension)) {
        m_szExtension = extension;
    }
}

void CDibDoc::TakeExtensionCaseFrom(const std::string& path) {
    const std::size_t n = m_szExtension.size();
    // Example: with ".jpg" set, "PHOTO.JPG" gives ".JPG". A path ending in another extension
    // leaves it unchanged.
    if (path.size() >= n && SameIgnoringCase(path.substr(path.size() - n), m_szExtension)) {
        m_szExtension = path.substr(path.size() - n);
    }
}

void CDibDoc::ReplaceResultDib(HDIB dib) {
    m_hDIB = std::move(dib);
    // The version rises with each new Result, so windows computed from the old one compute again.
    ++m_nResultVersion;
}

bool CDibDoc::CheckSameSize24(const HDIB& a, const HDIB& b) const {
    // A missing picture or one shorter than an info header fails without a message.
    if (a.IsNull() || b.IsNull() || a.Size() < kInfoHeaderSize || b.Size() < kInfoHeaderSize) {
        return false;
    }
    const DibSizeDepth da = DibSizeAndDepth(a.Lock());
    const DibSizeDepth db = DibSizeAndDepth(b.Lock());
    // Depth is checked before size, so two pictures that differ in both show only the depth
    // message.
    if (da.bitCount != 24 || db.bitCount != 24) {
        ShowMessage("Only 24 bits comparison possible.");
        return false;
    }
    if (da.size != db.size) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "For this operation same picture size is needed.\n The dim of pict 1 %i, %i\n The dim of pict 2 "
                      "%i %i",
                      da.size.cx, da.size.cy, db.size.cx, db.size.cy);
        ShowMessage(text);
        return false;
    }
    return true;
}

std::uint64_t CDibDoc::SpectrumBytes() const {
    // The 64-bit operands keep 3·W·H CComplex from overflowing int.
    return 3ULL * static_cast<std::uint64_t>(m_sizePicture.cx) * static_cast<std::uint64_t>(m_sizePicture.cy) *
           sizeof(CComplex);
}

std::array<double, 3> CDibDoc::FingerprintScale() const {
    const CFourierTransform& e = m_Fourier;
    return {e.m_dAverageBlue + e.m_dVariationBlue, e.m_dAverageGreen + e.m_dVariationGreen,
            e.m_dAverageRed + e.m_dVariationRed};
}

bool CDibDoc::AllocateBuffers(int nWidth, int nHeight) {
    if (nWidth <= 0 || nHeight <= 0) {
        return false;
    }
    const auto w = static_cast<std::uint64_t>(nWidth);
    const auto h = static_cast<std::uint64_t>(nHeight);
    // 48·W·H must not wrap: W and H are below 2^31, so W·H is below 2^62.
    const std::uint64_t pixels = w * h;
    const std::uint64_t spectrumBytes =
        pixels > UINT64_MAX / sizeof(CComplex) / 3 ? UINT64_MAX : pixels * 3 * sizeof(CComplex);
    // Reuse depends on all three blocks existing and on the spectrum's byte count alone.
    if (m_hSpectrum && m_hDoublePict && m_hFlags && m_nSpectrumBytes >= spectrumBytes) {
        return true;
    }
    // The old blocks go before any new allocation. If any allocation fails, all three are empty
    // and m_nSpectrumBytes is 0, so the next call allocates afresh.
    m_hSpectrum.Reset();
    m_hDoublePict.Reset();
    m_hFlags.Reset();
    m_nSpectrumBytes = 0;
    const auto rowBytes = static_cast<std::uint64_t>(DibRowBytes(24LL * nWidth));

    MemoryBlock spectrum = MemoryBlock::Allocate(spectrumBytes);
    if (!spectrum) {
        ShowMessage("Could not allocate memory for Fourier");
        return false;
    }
    MemoryBlock doubles = MemoryBlock::Allocate(rowBytes * h * sizeof(double));
    if (!doubles) {
        ShowMessage("Could not allocate memory for Double Pict ");
        return false;
    }
    MemoryBlock flags = MemoryBlock::Allocate(pixels);
    if (!flags) {
        ShowMessage("Could not allocate memory for Boolean");
        return false;
    }
    // The members change only after all three allocations have succeeded.
    m_hSpectrum = std::move(spectrum);
    m_hDoublePict = std::move(doubles);
    m_hFlags = std::move(flags);
    m_nSpectrumBytes = spectrumBytes;
    return true;
}

namespace {

// Our blocks carry no lock count or discard flags: a block is valid or it is not.
void ShowHandleFlags(const MemoryBlock& block) {
    ShowMessage(block ? "handle 0" : "Handle invalid");
}

}  // namespace

void CDibDoc::TestGlobalHandles() const {
    MemoryBlock block = MemoryBlock::Allocate(10000);
    // Three messages follow, for the block fresh, locked and reset.
    ShowHandleFlags(block);
    [[maybe_unused]] std::uint8_t* locked = block.Lock();
    ShowHandleFlags(block);
    block.Reset();
    ShowHandleFlags(block);
}

void CDibDoc::OnAskBeforeDelete() {
    // The destructor reads this flag to decide whether to ask about deleting the Fourier file.
    m_bAskBeforeDelete = !m_bAskBeforeDelete;
}
