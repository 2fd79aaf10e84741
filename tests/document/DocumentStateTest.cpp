// The document's state, names and small services.
#include <cstring>
#include <fstream>

#include "dialogs/ResourceIds.h"
#include "platform/ByteOrder.h"
#include "document/DocumentFixture.h"
#include "support/TestPictures.h"

using DocumentState = DocumentTest;

TEST_F(DocumentState, NewDocumentHasItsDefaultsAndEveryOperationEndsAtOnce) {
    // The counter is read before construction. Each new document takes the next number, so two
    // documents differ by one.
    const int serial = g_nDocumentCount;
    CDibDoc doc;
    CDibDoc second;
    EXPECT_EQ(doc.m_nSerial, serial);
    EXPECT_EQ(second.m_nSerial, serial + 1);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetPictureSize(), (CSize{1, 1}));
    EXPECT_EQ(doc.m_szExtension, ".jpg");
    EXPECT_EQ(doc.m_nOutputFormat, 0);
    EXPECT_EQ(doc.m_nBitCount, 24);
    EXPECT_EQ(doc.m_OpSettings.strTimeFourier, " ");
    EXPECT_EQ(doc.m_ColorSettings, ColorSettings{});
    EXPECT_EQ(doc.m_UndoColorSettings, ColorSettings{});
    // Every queue slot starts equal to the current operation settings, with an empty suffix, so
    // all slots are free.
    for (const OperationSettings& slot : doc.m_Queue) {
        EXPECT_EQ(slot, doc.m_OpSettings);
        EXPECT_TRUE(slot.strSuffix.empty());
    }
    // With no picture loaded, each run code returns at once: no message, no dialog and no result.
    for (int code : {RUN_WITH_DIALOG, RUN_FROM_FOURIER_FILE, RUN_STORED, RUN_TIMING_TEST, RUN_DIFFERENCE,
                     RUN_ORIGINAL_TO_RESULT, RUN_RESULT_TO_DOUBLE, RUN_COLOR}) {
        doc.RunOperation(code);
    }
    EXPECT_TRUE(m_shell.Messages().empty());
    EXPECT_TRUE(m_shell.DialogsShown().empty());
    EXPECT_TRUE(doc.GetResultDib().IsNull());
}

TEST(DocumentNames, FileKindsByTheLastThreeCharacters) {
    const struct {
        const char* path;
        int kind;
    } cases[] = {
        {"/p/a.bmp", 1}, {"/p/A.BMP", 1}, {"/p/a.ft", 2},  {"/p/x.FT", 2},    {"/p/a.jpg", 3},  {"/p/PHOTO.JPG", 3},
        {"/p/a", 0},     {"", 0},         {"/p/a.jpeg", -1}, {"/p/a.png", -1}, {"/p/aft", 0},   {".ft", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileKind(c.path), c.kind);
    }
}

TEST(DocumentNames, BaseNameStopsAtTheFileNamesFirstDotAndDirectoryAtTheLastSlash) {
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"/pics/cat.jpg", "/pics/cat"},   {"/my.pics/a.jpg", "/my.pics/a"}, {"/pics/a.b.c.bmp", "/pics/a"},
        {"/pics/cat", "/pics/cat"},       {"/v1.2/notes", "/v1.2/notes"},   {"shots.2024/b.bmp", "shots.2024/b"},
        {"holiday.jpg", "holiday"},       {"/p/.ft", "/p/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetBaseName(c.path), c.base);
    }
    // The directory keeps its trailing slash, and a name with no slash has an empty directory.
    EXPECT_EQ(GetDirectory("/pics/cat.jpg"), "/pics/");
    EXPECT_EQ(GetDirectory("cat.jpg"), "");
}

TEST_F(DocumentState, RelativePathsBecomeAbsoluteWithoutDotParts) {
    m_shell.SetCurrentDirectory("/pics/");
    EXPECT_EQ(AbsolutePath("./cat.jpg"), "/pics/cat.jpg");
    EXPECT_EQ(GetBaseName(AbsolutePath("./cat.jpg")), "/pics/cat");
    // "." and ".." are resolved against the current directory, so "../x" from "/pics/" gives
    // "/x/".
    EXPECT_EQ(AbsolutePath("../x/cat.jpg"), "/x/cat.jpg");
    EXPECT_EQ(AbsolutePath("/abs/cat.jpg"), "/abs/cat.jpg");
}

TEST_F(DocumentState, CheckSameSize24NamesBothSizesOrTheDepth) {
    CDibDoc doc;
    EXPECT_TRUE(doc.CheckSameSize24(CreateDib24(64, 48), CreateDib24(64, 48)));
    // The size message names both pictures' dimensions.
    EXPECT_FALSE(doc.CheckSameSize24(CreateDib24(640, 480), CreateDib24(640, 479)));
    HDIB eightBit = CreateDib24(4, 2);
    // Writes 8 into the info header's bit count at offset 14, so the second block claims 8 bits
    // while keeping 24-bit data.
    WriteLE16(eightBit.Lock() + 14, 8);
    EXPECT_FALSE(doc.CheckSameSize24(CreateDib24(4, 2), eightBit));
    // A null picture is refused without adding a message: only two texts are expected in total.
    EXPECT_FALSE(doc.CheckSameSize24(HDIB(), CreateDib24(4, 2)));
    EXPECT_EQ(m_shell.Texts(), (std::vector<std::string>{
                                   "For this operation same picture size is needed.\n The dim of pict 1 640, 480\n "
                                   "The dim of pict 2 640 479",
                                   "Only 24 bits comparison possible."}));
}

TEST_F(DocumentState, BuffersAreReusedWhileLargeEnoughAndRefusedWhenTooLarge) {
    CDibDoc doc;
    ASSERT_TRUE(doc.AllocateBuffers(64, 48));
    const std::uint8_t* spectrum = doc.m_hSpectrum.Lock();
    // 48 spectrum bytes per pixel: 64 × 48 gives 147456. The double picture holds 8 bytes per
    // value for 3 × 64 values per row, and the flags take one byte per pixel.
    EXPECT_EQ(doc.m_nSpectrumBytes, 48u * 64 * 48);
    EXPECT_EQ(doc.m_hDoublePict.Size(), 8u * 192 * 48);
    EXPECT_EQ(doc.m_hFlags.Size(), 64u * 48);
    ASSERT_TRUE(doc.AllocateBuffers(32, 16));
    // A smaller request keeps the same block, as the unchanged pointer shows.
    EXPECT_EQ(doc.m_hSpectrum.Lock(), spectrum);

    // A request of 2^29 by 2^29 cannot be met. The failure leaves no spectrum and a count of zero,
    // and shows one message.
    EXPECT_FALSE(doc.AllocateBuffers(1 << 29, 1 << 29));
    EXPECT_TRUE(doc.m_hSpectrum.IsNull());
    EXPECT_EQ(doc.m_nSpectrumBytes, 0u);
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"Could not allocate memory for Fourier"});
}

TEST_F(DocumentState, OperationMessagesForDepthAndMemory) {
    CDibDoc doc;
    doc.ReplaceResultDib(MakeNoisePicture24(64, 48));
    // PrepareNewPicture(true) takes the result picture as the document's new picture.
    doc.PrepareNewPicture(true);
    // Setting the bit count after preparing makes RUN_RESULT_TO_DOUBLE see a picture that is not
    // true colour.
    doc.m_nBitCount = 8;
    doc.RunOperation(RUN_RESULT_TO_DOUBLE);
    ASSERT_EQ(m_shell.Messages().size(), 1u);
    // The spacing inside the text is compared exactly.
    EXPECT_EQ(m_shell.Messages()[0].text, "Number of colors should be true color\n This file has   8  0");
    EXPECT_EQ(m_shell.Messages()[0].icon, MessageIcon::Exclamation);

    doc.m_nBitCount = 24;
    // A huge size makes allocation fail, giving the allocator's message followed by the
    // operation's.
    doc.m_sizePicture = {1 << 29, 1 << 29};
    m_shell.Clear();
    doc.RunOperation(RUN_RESULT_TO_DOUBLE);
    EXPECT_EQ(m_shell.Texts(),
              (std::vector<std::string>{"Could not allocate memory for Fourier", "no mem for Fourier"}));
}

TEST_F(DocumentState, NumbersMessageAndHandleTest) {
    CDibDoc doc;
    ShowNumbersMessage("Sizes", 640, -3);
    doc.TestGlobalHandles();
    // The numbers follow the name, each after two spaces. On a fresh document the handle test adds
    // three messages.
    EXPECT_EQ(m_shell.Texts(), (std::vector<std::string>{"Sizes  640  -3", "handle 0", "handle 0", "Handle invalid"}));
    EXPECT_EQ(m_shell.Messages()[0].icon, MessageIcon::Exclamation);
}

TEST_F(DocumentState, DestructionAsksOnceWhetherToDeleteTheFourierFile) {
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "Yes" : "No");
        const std::string ft = PathOf("a.ft");
        // The file exists beforehand, so whether it gets deleted can be observed.
        std::ofstream(ft) << "spectrum";
        m_shell.Clear();
        {
            CDibDoc doc;
            doc.m_strFourierPath = ft;
            // Each call toggles asking: once turns it on, twice turns it off again, as the second
            // block shows.
            doc.OnAskBeforeDelete();
            EXPECT_TRUE(doc.OnUpdateAskBeforeDelete());
            // Queued before the scope ends, because destruction is when the question is asked.
            m_shell.Answer(answer);
        }
        EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"Delete Fourier Transform file:\n" + ft + " ?"});
        EXPECT_EQ(m_shell.Messages()[0].buttons, MessageButtons::YesNo);
        // Yes deletes the file and No keeps it.
        EXPECT_EQ(std::filesystem::exists(ft), answer == MessageAnswer::No);
    }
    m_shell.Clear();
    {
        CDibDoc doc;
        doc.OnAskBeforeDelete();
        doc.OnAskBeforeDelete();
        EXPECT_FALSE(doc.OnUpdateAskBeforeDelete());
    }
    EXPECT_TRUE(m_shell.Messages().empty());
}

// Pictures the readers may hand on below or above 24 bits are made 24-bit.
TEST_F(DocumentState, ColourTableSixteenAndThirtyTwoBitPicturesBecomeTwentyFourBit) {
    // 8 bits, 4 × 2, a two-entry table: index 0 blue-ish, index 1 red-ish.
    HDIB eight = HDIB::Allocate(40 + 8 + 2 * 4);
    // The 24-bit header is then patched: bit count 8 at offset 14 and two colours used at offset
    // 32. Table entries are blue, green, red, then a reserved byte.
    InitDibHeader24(eight.Lock(), 4, 2);
    WriteLE16(eight.Lock() + 14, 8);
    WriteLE32(eight.Lock() + 32, 2);
    const std::uint8_t table[8] = {200, 10, 20, 0, 30, 40, 250, 0};
    std::memcpy(eight.Lock() + 40, table, 8);
    const std::uint8_t indexes[8] = {0, 1, 1, 0, 1, 1, 1, 7};  // 7 lies outside the table: black
    // Four indexes per row fill the row exactly, so there is no padding.
    std::memcpy(eight.Lock() + 48, indexes, 8);

    // 32 bits, 4 × 2: the first three bytes of every pixel count.
    HDIB thirtyTwo = HDIB::Allocate(40 + 12 + 4 * 4 * 2);
    InitDibHeader24(thirtyTwo.Lock(), 4, 2);
    WriteLE16(thirtyTwo.Lock() + 14, 32);
    for (int i = 0; i < 8; ++i) {
        // The fourth byte, 255, is dropped in the 24-bit result.
        const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(i), 100, 200, 255};
        std::memcpy(thirtyTwo.Lock() + 52 + 4 * i, pixel, 4);
    }

    // 16 bits 5-5-5, 4 × 2: all white then all pure blue.
    HDIB sixteen = HDIB::Allocate(40 + 8 * 2);
    InitDibHeader24(sixteen.Lock(), 4, 2);
    WriteLE16(sixteen.Lock() + 14, 16);
    for (int i = 0; i < 8; ++i) {
        // 0x7FFF sets all three five-bit channels to full and becomes 255, 255, 255. 0x001F sets
        // only the low channel, which becomes the first (blue) byte.
        WriteLE16(sixteen.Lock() + 40 + 2 * i, i < 4 ? 0x7FFF : 0x001F);
    }

    const struct {
        const char* name;
        HDIB* dib;
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        {"8 bits", &eight, {200, 10, 20, 30, 40, 250, 30, 40, 250, 200, 10, 20, 30, 40, 250, 30, 40, 250, 30, 40, 250, 0, 0, 0}},
        {"32 bits", &thirtyTwo, {0, 100, 200, 1, 100, 200, 2, 100, 200, 3, 100, 200, 4, 100, 200, 5, 100, 200, 6, 100, 200, 7, 100, 200}},
        {"16 bits", &sixteen, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDibDoc doc;
        doc.ReplaceResultDib(std::move(*c.dib));
        doc.PrepareNewPicture(true);
        ASSERT_FALSE(doc.GetResultDib().IsNull());
        EXPECT_EQ(doc.m_nBitCount, 24);
        EXPECT_EQ(doc.m_nColors, 0);
        // 12 bytes per row: a width of 4 at 3 bytes per pixel.
        EXPECT_EQ(doc.m_sizeBits, (CSize{12, 2}));
        EXPECT_EQ(PixelsOf(doc.GetResultDib()), c.pixels);
        // The original holds the same converted pixels as the result.
        EXPECT_EQ(PixelsOf(doc.m_hOriginal), c.pixels);
    }
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(DocumentState, PictureWhoseRowsOverrunItsBlockLeavesTheDocumentEmpty) {
    // 4 × 2 at 24 bits needs 2 rows of 12 bytes, but the block holds only 10 pixel bytes. The
    // document drops the picture without a message.
    HDIB cut = HDIB::Allocate(40 + 10);
    InitDibHeader24(cut.Lock(), 4, 2);
    CDibDoc doc;
    doc.ReplaceResultDib(std::move(cut));
    doc.PrepareNewPicture(true);
    EXPECT_TRUE(doc.GetResultDib().IsNull());
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST(GreyPicture, EveryPixelByteIsFiftyAndThePaddingZero) {
    const HDIB grey = CreateGreyPicture(5, 2);
    ASSERT_FALSE(grey.IsNull());
    const std::uint8_t* rows = DibPixels(grey.Lock(), 0);
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < 16; ++i) {
            // A width of 5 gives 15 pixel bytes of 50 per row, padded with one zero byte to 16.
            EXPECT_EQ(rows[y * 16 + i], i < 15 ? 50 : 0);
        }
    }
    // A width of zero gives no picture.
    EXPECT_TRUE(CreateGreyPicture(0, 2).IsNull());
}
