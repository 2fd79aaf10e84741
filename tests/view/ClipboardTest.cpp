/*
 * Tests the exchange of pictures through clipboard bytes. CopyBytes packs the Result as a bitmap
 * file, PasteBytes makes such bytes a document's whole picture, and CopyToResultBytes replaces
 * only the Result. Each test starts from the fixture's 64 × 48 picture. It checks the pixels, the
 * document's names and modified flag, the repaint asked for, and the shell's messages and wait
 * cursor. Refused bytes must leave the document as it was and give one fixed text for each
 * attempt, while empty bytes give no text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "support/TestPictures.h"
#include "view/ClipboardPicture.h"
#include "view/ViewFixture.h"

namespace {

// An 8-bit bitmap file of w × h whose colour i is (i, 255 − i, i / 2) and whose pixel (x, row) is colour x + row.
std::vector<std::uint8_t> PaletteBitmap(int w, int h) {
    // Row length comes from DibRowBytes at 8 bits a pixel, so any padding it adds stays zero in
    // the vector.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(DibRowBytes(8LL * w));
    // Pixels start after the 14-byte file header, the 40-byte info header and a full palette of
    // 256 four-byte entries, 1078 bytes in.
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> file(offset + rowBytes * h);
    file[0] = 'B';
    file[1] = 'M';
    WriteLE32(&file[2], static_cast<std::uint32_t>(file.size()));
    WriteLE32(&file[10], offset);
    std::uint8_t* info = &file[14];
    // The info header holds size, width, height, planes and bit count. Height is positive, so rows
    // are stored bottom-up. Compression and the later fields stay zero from the vector's
    // initialisation.
    WriteLE32(info, 40);
    WriteLE32(info + 4, static_cast<std::uint32_t>(w));
    WriteLE32(info + 8, static_cast<std::uint32_t>(h));
    WriteLE16(info + 12, 1);
    WriteLE16(info + 14, 8);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* entry = info + 40 + 4 * i;
        // Palette entries are stored blue, green, red and a reserved byte, so colour 7 is the
        // bytes 3, 248, 7.
        entry[0] = static_cast<std::uint8_t>(i / 2);  // blue
        entry[1] = static_cast<std::uint8_t>(255 - i);
        entry[2] = static_cast<std::uint8_t>(i);
    }
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            // For the 16 × 8 picture the largest index is 15 + 7 = 22, well inside the palette.
            file[offset + row * rowBytes + x] = static_cast<std::uint8_t>(x + row);
        }
    }
    return file;
}

}  // namespace

class Clipboard : public ViewTest {};

TEST_F(Clipboard, CopyGivesABitmapFileAndPasteBringsTheSameBytesBack) {
    const std::vector<std::uint8_t> copied = m_view.CopyBytes();
    // 54 bytes is the file header plus the 40-byte info header, the least a file with pixels can
    // hold.
    ASSERT_GE(copied.size(), 54u);
    EXPECT_EQ(copied[0], 'B');
    EXPECT_EQ(copied[1], 'M');
    EXPECT_EQ(ReadLE32(&copied[2]), copied.size());
    // A pixel offset of 54 means no palette lies between the info header and the pixels.
    EXPECT_EQ(ReadLE32(&copied[10]), 54u);
    // Everything after the file header must be the Result's packed bitmap, byte for byte.
    EXPECT_EQ(std::vector<std::uint8_t>(copied.begin() + 14, copied.end()),
              std::vector<std::uint8_t>(m_doc->m_hDIB.Lock(), m_doc->m_hDIB.Lock() + copied.size() - 14));

    // Pasting into a second document shows the bytes carry the whole picture. Its Result and
    // Original both become the fixture's Result, its size becomes 64 × 48, and it is marked
    // modified and updated once.
    CDibDoc other;
    other.SetTitle("other.jpg");
    DibViewLogic otherView(other);
    EXPECT_EQ(otherView.PasteBytes(copied), Repaint::Erase);
    EXPECT_EQ(PixelsOf(other.m_hDIB), Result());
    EXPECT_EQ(PixelsOf(other.m_hOriginal), Result());
    EXPECT_EQ(other.GetPictureSize(), (CSize{64, 48}));
    EXPECT_TRUE(other.IsModified());
    // Copying the pasted document gives identical bytes, so copy and paste round-trip.
    EXPECT_EQ(otherView.CopyBytes(), copied);
    EXPECT_EQ(m_shell.UpdatedDocuments(), std::vector<const void*>{&other});
    EXPECT_TRUE(m_shell.Messages().empty());
    EXPECT_EQ(m_shell.WaitCursorDepth(), 0);
}

TEST_F(Clipboard, PasteNamesTheFourierFileAfterTheTitle) {
    const std::vector<std::uint8_t> copied = m_view.CopyBytes();
    const struct {
        const char* title;
        const char* base;
    } cases[] = {{"holiday.jpg", "holiday"}, {"Untitled", "Untitled"}, {"two.dots.bmp", "two"}};
    for (const auto& c : cases) {
        CDibDoc doc;
        doc.SetTitle(c.title);
        DibViewLogic view(doc);
        view.PasteBytes(copied);
        EXPECT_EQ(doc.m_strBaseName, c.base) << c.title;
        EXPECT_EQ(doc.m_strFourierPath, std::string(c.base) + ".ft") << c.title;
    }
}

TEST_F(Clipboard, APaletteBitmapPastesAsTwentyFourBits) {
    CDibDoc doc;
    DibViewLogic view(doc);
    view.PasteBytes(PaletteBitmap(16, 8));
    ASSERT_FALSE(doc.m_hDIB.IsNull());
    EXPECT_EQ(doc.m_nBitCount, 24);
    EXPECT_EQ(DibSizeAndDepth(doc.m_hDIB.Lock()).bitCount, 24);
    EXPECT_EQ(DibSizeAndDepth(doc.m_hOriginal.Lock()).bitCount, 24);
    // Pixel 5 of stored row 2 is colour 7.
    const std::array<std::uint8_t, 3> bgr = StoredPixel(doc.m_hDIB, 5, 2);
    // Colour index 5 + 2 = 7 maps to blue 3, green 248, red 7, and the 24-bit Result must hold
    // those as stored bytes.
    EXPECT_EQ(bgr, (std::array<std::uint8_t, 3>{3, 248, 7}));
}

TEST_F(Clipboard, RefusedBytesLeaveTheDocumentAsItWasAndSayWhy) {
    const std::vector<std::uint8_t> good = m_view.CopyBytes();
    std::vector<std::uint8_t> huge = good;
    // Width and height of 0x7fffffff at info-header offsets 4 and 8 ask for a picture far larger
    // than the bytes given.
    WriteLE32(&huge[14 + 4], 0x7fffffff);
    WriteLE32(&huge[14 + 8], 0x7fffffff);
    std::vector<std::uint8_t> notBitmap = good;
    notBitmap[0] = 'P';
    std::vector<std::uint8_t> rle = good;
    // Offset 16 of the info header is the compression field, and 1 is the 8-bit run-length form.
    WriteLE32(&rle[14 + 16], 1);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"only a file header", std::vector<std::uint8_t>(good.begin(), good.begin() + 14)},
        {"huge size", huge},
        {"no BM", notBitmap},
        {"run-length compression", rle},
    };
    // Snapshots are taken once, so every refused case is compared with the same untouched state.
    const std::vector<std::uint8_t> result = Result();
    const std::vector<std::uint8_t> original = Original();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the shell before each case lets the check below see exactly two texts, one from
        // paste and one from copy-to-result.
        m_shell.Clear();
        EXPECT_EQ(m_view.PasteBytes(c.bytes), Repaint::None);
        EXPECT_EQ(m_view.CopyToResultBytes(c.bytes), Repaint::None);
        EXPECT_EQ(m_shell.Texts(), std::vector<std::string>(2, kClipboardUnreadable));
        EXPECT_EQ(Result(), result);
        EXPECT_EQ(Original(), original);
        EXPECT_EQ(m_doc->m_strBaseName, GetBaseName(m_picture));
        EXPECT_FALSE(m_doc->IsModified());
    }
    // An empty clipboard is no picture at all: nothing is said.
    m_shell.Clear();
    // Empty bytes return without a message, unlike the damaged cases above.
    m_view.PasteBytes({});
    m_view.CopyToResultBytes({});
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(Clipboard, CopyToResultNeedsTheSameSizeAndKeepsTheOriginal) {
    const std::vector<std::uint8_t> original = Original();
    // A picture one column narrower is refused with both sizes in the message, and the Result
    // keeps its pixels.
    HDIB narrower = MakeNoisePicture24(63, 48, 5);
    m_view.CopyToResultBytes(PackClipboardPicture(narrower));
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"For this operation same picture size is needed.\n The dim of "
                                                        "pict 1 64, 48\n The dim of pict 2 63 48"});
    EXPECT_EQ(Result(), original);

    m_shell.Clear();
    HDIB same = MakeNoisePicture24(64, 48, 5);
    // With equal sizes only the Result is replaced, and the Original stays for later operations to
    // start from.
    EXPECT_EQ(m_view.CopyToResultBytes(PackClipboardPicture(same)), Repaint::Invalidate);
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"Clipboard picture copied to Result."});
    EXPECT_EQ(Result(), PixelsOf(same));
    EXPECT_EQ(Original(), original);
    EXPECT_EQ(m_shell.WaitCursorDepth(), 0);
}
