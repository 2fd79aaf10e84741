// Opening pictures and Fourier files, preparing them, and saving.
#include <fstream>

#include "dialogs/ResourceIds.h"
#include "document/DocumentFixture.h"
#include "picture/JpegFile.h"
#include "support/TestPictures.h"

using OpenSave = DocumentTest;

namespace {

// Byte (x, y, c) of a picture whose bytes encode their own position.
std::uint8_t Coded(int x, int y, int c) {
    // The sum is cut to its low byte, so (1, 2, 0) gives 7 + 26 = 33 and (10, 10, 2) gives 402,
    // stored as 146. Because each byte follows from its position, a cut picture can be compared
    // with a smaller picture built from the same function.
    return static_cast<std::uint8_t>(x * 7 + y * 13 + c * 101);
}

}  // namespace

TEST_F(OpenSave, BitmapOpensWithItsNamesAndAnOriginal) {
    const std::string path = WriteNoiseBitmap("cat.bmp", 64, 48);
    CDibDoc doc;
    // Marking the new document modified before opening lets the check below show that a successful
    // open clears the flag.
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetPictureSize(), (CSize{64, 48}));
    EXPECT_EQ(doc.m_szExtension, ".bmp");
    EXPECT_EQ(doc.m_strBaseName, PathOf("cat"));
    EXPECT_EQ(doc.m_strFourierPath, PathOf("cat.ft"));
    EXPECT_EQ(doc.GetPathName(), path);
    // The opened path is the only entry the shell's recent file list holds afterwards.
    EXPECT_EQ(m_shell.RecentFiles(), std::vector<std::string>{path});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.m_OpSettings.bTransformPresent);
    // Right after opening, the kept original and the result hold the same pixels as the bitmap
    // written above.
    EXPECT_EQ(PixelsOf(doc.m_hOriginal), PixelsOf(doc.GetResultDib()));
    EXPECT_EQ(PixelsOf(doc.GetResultDib()), PixelsOf(MakeNoisePicture24(64, 48)));
    // A depth of zero means every wait cursor shown while opening was restored again.
    EXPECT_EQ(m_shell.WaitCursorDepth(), 0);
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(OpenSave, JpegOpensAsATwentyFourBitPicture) {
    HDIB picture = MakePicture24(64, 48, Coded);
    // JPEG loses detail, so this test checks only the size, the extension in the case typed and
    // the path name, never the pixels.
    ASSERT_EQ(SaveJpegFile(PathOf("photo.JPG"), picture, 90), 1);
    CDibDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(PathOf("photo.JPG")));
    EXPECT_EQ(doc.GetPictureSize(), (CSize{64, 48}));
    EXPECT_EQ(doc.m_szExtension, ".JPG");
    EXPECT_EQ(doc.GetPathName(), PathOf("photo.JPG"));
}

// Every name the document derives stays beside the picture and keeps the case typed.
TEST_F(OpenSave, DerivedNamesComeFromTheFileNameInItsFolder) {
    // The cases put dots in the folder name, several dots in the file name, and an upper-case
    // extension; the base stops at the file name's first dot, while the extension comes from its
    // last.
    const struct {
        const char* folder;
        const char* file;
        const char* base;       // relative to the test's folder
        const char* extension;  // of the path name and the queue's results
    } cases[] = {
        {"shots.2024", "b.bmp", "shots.2024/b", ".bmp"},
        {"", "a.b.c.bmp", "a", ".bmp"},
        {"v1.2", "PHOTO.JPG", "v1.2/PHOTO", ".JPG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::create_directories(PathOf(c.folder));
        const std::string picture = (std::filesystem::path(PathOf(c.folder)) / c.file).string();
        HDIB noise = MakeNoisePicture24(32, 16);
        // The writer is picked by the kind the path reports, so "PHOTO.JPG" must count as JPEG
        // even with an upper-case extension.
        if (GetFileKind(picture) == FILE_JPEG) {
            ASSERT_EQ(SaveJpegFile(picture, noise, 90), 1);
        } else {
            WriteBitmap(picture, noise);
        }
        CDibDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(picture));
        const std::string base = PathOf(c.base);
        EXPECT_EQ(doc.m_strBaseName, base);
        EXPECT_EQ(doc.m_strFourierPath, base + ".ft");
        EXPECT_EQ(doc.GetPathName(), base + c.extension);
        // Queue slot 0 runs operation 1 and names its result base + "_q" + the extension, so
        // "a.b.c.bmp" gives "a_q.bmp" and "PHOTO.JPG" gives "v1.2/PHOTO_q.JPG".
        doc.m_Queue[0].strSuffix = "_q";
        doc.m_Queue[0].nOperation = 1;
        doc.ExecuteQueue(doc.m_szExtension == ".bmp");
        EXPECT_TRUE(std::filesystem::is_regular_file(base + ".ft"));
        EXPECT_TRUE(std::filesystem::is_regular_file(base + "_q" + c.extension));
    }
    // Nothing lands in the folder above a dotted folder.
    for (const char* stray : {"shots.ft", "shots_q.bmp", "v1.ft", "v1_q.JPG", "v1_q.jpg"}) {
        EXPECT_FALSE(std::filesystem::exists(PathOf(stray))) << stray;
    }
}

// A Fourier file opened by itself is read under exactly the name given.
TEST_F(OpenSave, FourierFileOpenedByItselfIsTheFileNamed) {
    // Two pictures with different seeds each get a transform from operation 0, which writes p1.ft
    // and p2.ft; their rebuilt pixels are kept for comparison.
    std::vector<std::uint8_t> pictures[2];
    for (std::uint32_t seed : {1u, 2u}) {
        CDibDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(WriteNoiseBitmap("p" + std::to_string(seed) + ".bmp", 64, 48, seed)));
        doc.RunOperation(RUN_STORED);  // operation 0 writes pN.ft
        pictures[seed - 1] = PixelsOf(doc.GetResultDib());
    }
    std::filesystem::create_directories(PathOf("v1.2"));
    std::filesystem::copy_file(PathOf("p1.ft"), PathOf("v1.2/other.ft"));
    // The transform of p2 is copied to the names a wrong derivation would pick: v1.ft from a cut
    // at the folder's dot, and G.ft from a change of case.
    std::filesystem::copy_file(PathOf("p2.ft"), PathOf("v1.ft"));
    std::filesystem::copy_file(PathOf("p1.ft"), PathOf("G.FT"));
    std::filesystem::copy_file(PathOf("p2.ft"), PathOf("G.ft"));
    for (const char* name : {"v1.2/other.ft", "G.FT"}) {
        SCOPED_TRACE(name);
        CDibDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(PathOf(name)));
        EXPECT_EQ(doc.m_strFourierPath, PathOf(name));
        // Both opens must rebuild the first picture; getting the second one would mean a decoy was
        // read.
        EXPECT_EQ(PixelsOf(doc.GetResultDib()), pictures[0]);
    }
    EXPECT_TRUE(m_shell.Messages().empty());
}

// The .png and .jpeg files hold bitmap bytes, yet only the extension decides, and "photo" has no
// extension and no file behind it.
TEST_F(OpenSave, UnknownKindsFailSilentlyUnlessTheCommandLineNamesAFile) {
    WriteNoiseBitmap("photo.png", 64, 48);
    WriteNoiseBitmap("photo.jpeg", 64, 48);
    for (const char* name : {"photo.png", "photo.jpeg", "photo"}) {
        SCOPED_TRACE(name);
        CDibDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(PathOf(name)));
        EXPECT_TRUE(doc.GetResultDib().IsNull());
    }
    EXPECT_TRUE(m_shell.Messages().empty());

    const std::string path = WriteNoiseBitmap("given.bmp", 64, 48);
    m_shell.SetCommandLine(path);
    CDibDoc doc;
    // With an empty path the document opens the file named on the shell's command line.
    EXPECT_TRUE(doc.OnOpenDocument(""));
    EXPECT_EQ(doc.GetPathName(), path);
}

// 1001 × 601 is cut to 1000 × 600 without asking; m_sizeBits counts bytes per row, so its width is
// 1000 × 3 = 3000.
TEST_F(OpenSave, OddSizeIsCutToItsLeftColumnsAndBottomRowsWithoutADialog) {
    WriteBitmap(PathOf("big.bmp"), MakePicture24(1001, 601, Coded));
    CDibDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(PathOf("big.bmp")));
    EXPECT_TRUE(m_shell.DialogsShown().empty());
    ASSERT_EQ(doc.GetPictureSize(), (CSize{1000, 600}));
    EXPECT_EQ(doc.m_sizeBits, (CSize{3000, 600}));
    // The kept pixels are the ones at the same coordinates, since they match a 1000 × 600 picture
    // built with Coded.
    EXPECT_EQ(PixelsOf(doc.GetResultDib()), PixelsOf(MakePicture24(1000, 600, Coded)));
    EXPECT_EQ(DibDescribe(doc.GetResultDib().Lock()).size, (CSize{1000, 600}));
}

TEST_F(OpenSave, SizesDialogChoosesCancelsOrKeepsTheBestSize) {
    // 1280 × 1024 has no size the transform takes directly, so the sizes dialog opens every time,
    // and its first line offers 1280 × 960.
    WriteBitmap(PathOf("wide.bmp"), MakePicture24(1280, 1024, Coded));
    const struct {
        const char* name;
        int line;  // -1: OK without a line; -2: Cancel
        bool empty;
        CSize size;
        Outcome::Kind outcome;
    } cases[] = {
        {"OK with line 2", 2, false, {1024, 1024}, Outcome::Kind::Done},
        {"OK without a line", -1, false, {1280, 960}, Outcome::Kind::Done},
        {"Cancel", -2, true, {}, Outcome::Kind::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer runs while the dialog is open: -2 presses Escape, -1 presses Enter with no
        // line picked, which takes the first line, and 2 picks the line that gives 1024 × 1024.
        m_shell.AnswerDialog([line = c.line](ModalDialog&, FakeControlSet& controls) {
            EXPECT_EQ(controls.GetLine(IDC_SIZE_LIST, 0), "X, 1280, Y= 960");
            if (line == -2) {
                controls.PressEscape();
                return;
            }
            if (line >= 0) {
                controls.SelectLine(IDC_SIZE_LIST, line);
            }
            controls.PressEnter();
        });
        CDibDoc doc;
        // OpenDocument returns an Outcome, so a cancel shows as Cancelled here, where
        // OnOpenDocument only gives a bool.
        EXPECT_EQ(doc.OpenDocument(PathOf("wide.bmp")).GetKind(), c.outcome);
        EXPECT_EQ(doc.GetResultDib().IsNull(), c.empty);
        if (!c.empty) {
            EXPECT_EQ(doc.GetPictureSize(), c.size);
            EXPECT_EQ(PixelsOf(doc.GetResultDib()), PixelsOf(MakePicture24(c.size.cx, c.size.cy, Coded)));
        }
    }
    EXPECT_EQ(m_shell.DialogsShown(), std::vector<int>(3, IDD_SIZES));
}

TEST_F(OpenSave, PictureWithoutAnAcceptedSizeLeavesTheDocumentEmpty) {
    WriteBitmap(PathOf("thin.bmp"), MakePicture24(3, 40, Coded));
    CDibDoc doc;
    // A 3 × 40 picture has no accepted size; the open still reports success but leaves the
    // document empty and shows nothing.
    EXPECT_TRUE(doc.OnOpenDocument(PathOf("thin.bmp")));
    EXPECT_TRUE(doc.GetResultDib().IsNull());
    EXPECT_TRUE(m_shell.Messages().empty());
    // Nobody has been told, so the outcome carries the reason for the caller to show.
    const Outcome outcome = CDibDoc().OpenDocument(PathOf("thin.bmp"));
    EXPECT_TRUE(outcome.NeedsTelling());
    EXPECT_EQ(outcome.Reason(), "the picture has no size the transform can use");
}

TEST_F(OpenSave, FourierFileRebuildsThePictureAndTimesIt) {
    const std::string picture = WriteNoiseBitmap("a.bmp", 64, 48);
    std::vector<std::uint8_t> original;
    {
        CDibDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(picture));
        doc.RunOperation(RUN_STORED);
        original = PixelsOf(doc.GetResultDib());
    }
    // After the rename no picture shares the Fourier file's name, so the picture must come from
    // the file alone.
    std::filesystem::rename(PathOf("a.ft"), PathOf("waves.ft"));
    // With a clock step of 4, the rebuild time reads "00 : 00 : 04", while the Fourier time says
    // the spectrum came from a file.
    m_shell.SetClockStep(4);
    CDibDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(PathOf("waves.ft")));
    EXPECT_EQ(doc.GetPictureSize(), (CSize{64, 48}));
    // The rebuilt picture takes the Fourier file's base with a .jpg path name.
    EXPECT_EQ(doc.GetPathName(), PathOf("waves.jpg"));
    EXPECT_TRUE(doc.m_OpSettings.bTransformPresent);
    EXPECT_EQ(doc.m_OpSettings.strTimeFourier, "File Source");
    EXPECT_EQ(doc.m_OpSettings.strTimeAmplification, "00 : 00 : 04");
    EXPECT_EQ(PixelsOf(doc.GetResultDib()), original);
    EXPECT_EQ(PixelsOf(doc.m_hOriginal), original);
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(OpenSave, FourierFileThatCannotServeIsRefusedOrReported) {
    {
        // "abc" is shorter than the 8-byte header, and the huge header names a picture too big to
        // hold; both fail without a message, as the missing file does.
        std::ofstream(PathOf("short.ft")) << "abc";
        std::ofstream huge(PathOf("huge.ft"), std::ios::binary);
        const std::uint8_t header[8] = {0, 0, 1, 0, 0, 0, 1, 0};  // 65536 × 65536 halves
        huge.write(reinterpret_cast<const char*>(header), 8);
        std::ofstream cut(PathOf("cut.ft"), std::ios::binary);
        // Halves of 32 × 24 mean a 64 × 48 picture, which matches the size checked below, while
        // the records after the header are unreadable.
        const std::uint8_t small[8] = {32, 0, 0, 0, 24, 0, 0, 0};
        cut.write(reinterpret_cast<const char*>(small), 8);
        cut << "not the records";
    }
    for (const char* name : {"short.ft", "huge.ft", "missing.ft"}) {
        SCOPED_TRACE(name);
        CDibDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(PathOf(name)));
    }
    EXPECT_TRUE(m_shell.Messages().empty());
    CDibDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(PathOf("cut.ft")));
    ASSERT_FALSE(m_shell.Texts().empty());
    EXPECT_EQ(m_shell.Texts().back(), "Read Fourier error");
    // A file that fails while reading its records still opens, reports the read error, and fills
    // every byte of the 64 × 48 result with 50.
    EXPECT_EQ(PixelsOf(doc.GetResultDib()), std::vector<std::uint8_t>(64 * 48 * 3, 50));
}

TEST_F(OpenSave, SaveAsMovesTheFourierFileOrWritesItFromMemory) {
    // The transform moves with the picture when a.ft exists and is written from memory when it has
    // been removed; either way b.ft must hold exactly the bytes operation 0 wrote, not the
    // weighted spectrum of operation 1.
    for (const bool fileGone : {false, true}) {
        SCOPED_TRACE(fileGone ? "a.ft missing" : "a.ft present");
        const std::string picture = WriteNoiseBitmap("a.bmp", 64, 48);
        CDibDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(picture));
        doc.RunOperation(RUN_STORED);
        std::vector<char> transform;
        {
            std::ifstream file(PathOf("a.ft"), std::ios::binary);
            transform.assign(std::istreambuf_iterator<char>(file), {});
        }
        if (fileGone) {
            std::filesystem::remove(PathOf("a.ft"));
        }
        doc.m_OpSettings.nOperation = 1;
        doc.RunOperation(RUN_STORED);  // the buffer now holds a weighted spectrum
        m_shell.AnswerFileDialog(PathOf("b.bmp"));
        doc.OnFileSaveAs();
        const FileDialogRequest& request = m_shell.FileDialogs().back();
        EXPECT_TRUE(request.save);
        EXPECT_TRUE(request.promptOverwrite);
        EXPECT_EQ(request.defaultExtension, ".bmp");
        EXPECT_EQ(request.initialName, "*.jpg");
        EXPECT_EQ(request.filter,
                  "Jpeg files (*.jpg)|*.jpg|Bitmap files (*.bmp)|*.bmp|Fourier files (*.ft)|*.ft|All files(*.*)|*.*||");
        EXPECT_TRUE(std::filesystem::exists(PathOf("b.bmp")));
        EXPECT_FALSE(std::filesystem::exists(PathOf("a.ft")));
        std::ifstream file(PathOf("b.ft"), std::ios::binary);
        EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(file), {}), transform);
        EXPECT_EQ(doc.m_strFourierPath, PathOf("b.ft"));
        EXPECT_EQ(doc.GetTitle(), PathOf("b"));
        EXPECT_EQ(doc.GetPathName(), PathOf("b.bmp"));
        // Save As leaves the shell's current folder at the test's folder, with a trailing slash.
        EXPECT_EQ(m_shell.CurrentDirectory(), m_dir.string() + "/");
        EXPECT_EQ(m_shell.UpdatedDocuments().back(), &doc);
        // Removing b.ft keeps the second pass from being satisfied by the first pass's file.
        std::filesystem::remove(PathOf("b.ft"));
    }
}

TEST_F(OpenSave, SaveToAnUnknownKindFailsAndKeepsTheNames) {
    const std::string picture = WriteNoiseBitmap("a.bmp", 64, 48);
    CDibDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(picture));
    doc.SetExtension(FILE_JPEG);
    // A .png target fails; afterwards the extension still reads ".bmp", the Fourier path is
    // unchanged, and nothing is written.
    EXPECT_FALSE(doc.OnSaveDocument(PathOf("b.png")));
    EXPECT_EQ(doc.m_szExtension, ".bmp");
    EXPECT_EQ(doc.m_strFourierPath, PathOf("a.ft"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("b.png")));
}

// Save and Save As of a document without a picture say so, as the bitmap writer
// does, and write nothing.
TEST_F(OpenSave, SavingWithoutAPictureFailsAndSaysWhy) {
    CDibDoc doc;
    const Outcome bitmap = doc.SaveDocument(PathOf("none.bmp"));
    EXPECT_TRUE(bitmap.IsFailed());
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{PathOf("none.bmp") + " no bitmap connected to it."});
    m_shell.AnswerFileDialog(PathOf("none2.bmp"));
    doc.OnFileSaveAs();
    EXPECT_EQ(m_shell.Texts().back(), PathOf("none2.bmp") + " no bitmap connected to it.");
    // Unlike the bitmap path, the JPEG path leaves its reason unshown, for the caller to display.
    const Outcome jpeg = doc.SaveDocument(PathOf("none.jpg"));
    EXPECT_TRUE(jpeg.NeedsTelling());
    for (const char* name : {"none.bmp", "none2.bmp", "none.jpg"}) {
        EXPECT_FALSE(std::filesystem::exists(PathOf(name))) << name;
    }
}

TEST_F(OpenSave, FileOpenLoadsTheChosenFileIntoThisDocument) {
    const std::string path = WriteNoiseBitmap("chosen.bmp", 64, 48);
    CDibDoc doc;
    // A cancelled dialog leaves the document empty, and no view update is recorded for it, as the
    // single entry in the final check shows.
    m_shell.AnswerFileDialog(std::nullopt);
    doc.OnFileOpen();
    EXPECT_TRUE(doc.GetResultDib().IsNull());
    m_shell.AnswerFileDialog(path);
    doc.OnFileOpen();
    EXPECT_FALSE(doc.GetResultDib().IsNull());
    EXPECT_EQ(m_shell.FileDialogs().back().initialName, "*.jpg");
    EXPECT_FALSE(m_shell.FileDialogs().back().save);
    EXPECT_EQ(m_shell.UpdatedDocuments(), (std::vector<const void*>{&doc}));
}

// What the file dialogs of a document cannot do is said, not passed over in silence.
TEST_F(OpenSave, FileDialogsSayWhatTheyCannotOpenOrWrite) {
    const std::string picture = WriteNoiseBitmap("kept.bmp", 64, 48);
    CDibDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(picture));
    const struct {
        std::string chosen;
        bool save;
        std::string message;
    } cases[] = {
        {PathOf("photo.png"), false, PathOf("photo.png") + ": not a picture (.jpg, .bmp) or Fourier file (.ft)"},
        {PathOf("copy.png"), true, PathOf("copy.png") + ": the program writes .bmp, .jpg and .ft files only"},
    };
    for (const auto& c : cases) {
        m_shell.AnswerFileDialog(c.chosen);
        // The same chosen .png goes through Open in one case and through Save As in the other;
        // each must leave its own message.
        c.save ? doc.OnFileSaveAs() : doc.OnFileOpen();
        ASSERT_FALSE(m_shell.Texts().empty()) << c.chosen;
        EXPECT_EQ(m_shell.Texts().back(), c.message);
        EXPECT_FALSE(std::filesystem::exists(PathOf("copy.png")));
    }
}

TEST_F(OpenSave, OverlongPathsAreRefused) {
    // One slash, 520 letters and ".bmp" make 525 characters, above the 511 the message names.
    const std::string path = "/" + std::string(520, 'x') + ".bmp";
    CDibDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"The path is longer than 511 characters."});
}
