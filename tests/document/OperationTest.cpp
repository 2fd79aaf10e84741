// The operation driver: Fourier operations through the dialog, the Fourier file,
// colour, difference and copy branches, and the commands around them.
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>

#include "dialogs/ResourceIds.h"
#include "document/DocumentFixture.h"
#include "support/TestPictures.h"

namespace {

// A document opened from a 64 × 48 noise bitmap named `name` in the test's folder.
struct OpenedPicture {
    // The open uses EXPECT, so a failed open marks the test failed but lets it run on; Result
    // reads the pixels of m_hDIB.
    explicit OpenedPicture(const std::string& path) { EXPECT_TRUE(doc.OnOpenDocument(path)); }
    std::vector<std::uint8_t> Result() const { return DocumentTest::PixelsOf(doc.m_hDIB); }
    CDibDoc doc;
};

}  // namespace

class Operation : public DocumentTest {
protected:
    // Every test starts from a fresh 64 × 48 a.bmp, and each timed stretch spans one clock step of
    // 3 seconds.
    Operation() : m_picture(WriteNoiseBitmap("a.bmp", 64, 48)) { m_shell.SetClockStep(3); }
    std::string m_picture;
};

TEST_F(Operation, DialogRunsOneOverRAndRecordsBothTimes) {
    OpenedPicture open(m_picture);
    CDibDoc& doc = open.doc;
    const std::vector<std::uint8_t> before = open.Result();
    // The scripted dialog picks the 1/R operation and types 3 as its parameter, which is stored as
    // operation 1 with dParamR 3.0.
    ChooseOperation(IDC_OP_R, IDC_PARAM_R, "3");
    doc.RunOperation(RUN_WITH_DIALOG);

    EXPECT_EQ(m_shell.DialogsShown(), std::vector<int>{IDD_FOURIER_OPS});
    EXPECT_EQ(doc.m_OpSettings.nOperation, 1);
    EXPECT_EQ(doc.m_OpSettings.dParamR, 3.0);
    EXPECT_TRUE(doc.m_OpSettings.bTransformPresent);
    EXPECT_EQ(doc.m_OpSettings.strTimeFourier, "00 : 00 : 03");
    EXPECT_EQ(doc.m_OpSettings.strTimeR, "00 : 00 : 03");
    // Only the Fourier and R times are set; the R2 time keeps its blank of one space.
    EXPECT_EQ(doc.m_OpSettings.strTimeR2, " ");
    EXPECT_NE(open.Result(), before);
    EXPECT_GT(m_shell.WaitCursorRestores(), 0);
    CSize half;
    ASSERT_TRUE(CFourierTransform::ReadFourierHeader(PathOf("a.ft"), half));
    // The header of a 64 × 48 picture's transform records halves of 32 × 24.
    EXPECT_EQ(half, (CSize{32, 24}));
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(Operation, CancelChangesNothingNotEvenTheBlend) {
    OpenedPicture open(m_picture);
    open.doc.m_ColorSettings.nResultPercent = 40;
    m_shell.AnswerDialog([](ModalDialog&, FakeControlSet& controls) {
        controls.Click(IDC_OP_E);
        controls.PressEscape();
    });
    open.doc.RunOperation(RUN_WITH_DIALOG);
    // Escape after a click keeps the blend at 40, while a completed operation sets it to 100, as
    // the difference test shows.
    EXPECT_EQ(open.doc.m_ColorSettings.nResultPercent, 40);
    EXPECT_EQ(open.doc.m_OpSettings.nOperation, 0);
    EXPECT_FALSE(open.doc.m_OpSettings.bTransformPresent);
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.ft")));
}

// Every operation starts from the spectrum as first computed, also where the
// Fourier file cannot be written (a folder stands in its place).
TEST_F(Operation, OperationsNeverCompound) {
    for (const bool fileBlocked : {false, true}) {
        SCOPED_TRACE(fileBlocked ? "Fourier file cannot be written" : "Fourier file written");
        // remove_all is used because a.ft may be the folder left by the previous pass.
        std::filesystem::remove_all(PathOf("a.ft"));
        if (fileBlocked) {
            // A folder named a.ft stops the file from being written, so a match in this pass can
            // only come from the spectrum kept in memory.
            std::filesystem::create_directory(PathOf("a.ft"));
        }
        OpenedPicture open(m_picture);
        CDibDoc& doc = open.doc;
        doc.m_OpSettings.nOperation = 1;
        doc.RunOperation(RUN_STORED);
        const std::vector<std::uint8_t> first = open.Result();
        doc.m_OpSettings.nOperation = 5;
        doc.RunOperation(RUN_STORED);
        // Operation 5 changes the result, so the repeat of operation 1 shows that it did not start
        // from the spectrum operation 5 left behind.
        EXPECT_NE(open.Result(), first);
        doc.m_OpSettings.nOperation = 1;
        doc.RunOperation(RUN_STORED);
        EXPECT_EQ(open.Result(), first);
        doc.RunOperation(RUN_STORED);
        EXPECT_EQ(open.Result(), first);
        EXPECT_EQ(std::filesystem::is_directory(PathOf("a.ft")), fileBlocked);
        EXPECT_TRUE(m_shell.Messages().empty());
    }
}

TEST_F(Operation, FourierWithATransformPresentRecomputesItAndLeavesTheResult) {
    OpenedPicture open(m_picture);
    CDibDoc& doc = open.doc;
    doc.m_OpSettings.nOperation = 6;
    doc.m_OpSettings.dAmplification = 0.5;
    doc.RunOperation(RUN_STORED);
    const std::vector<std::uint8_t> result = open.Result();
    // Removing the file lets the check below show that the Fourier choice writes it again.
    std::filesystem::remove(PathOf("a.ft"));
    m_shell.SetClockStep(5);
    ChooseOperation(IDC_OP_FOURIER);
    doc.RunOperation(RUN_WITH_DIALOG);
    EXPECT_EQ(doc.m_OpSettings.strTimeFourier, "00 : 00 : 05");
    // The Fourier run takes 5 seconds on the new clock step, while the amplification time keeps
    // the 3 seconds of the earlier run, and the result stays as it was.
    EXPECT_EQ(doc.m_OpSettings.strTimeAmplification, "00 : 00 : 03");
    EXPECT_EQ(open.Result(), result);
    EXPECT_TRUE(std::filesystem::exists(PathOf("a.ft")));
}

TEST_F(Operation, ReopenedPictureTakesItsTransformFromTheFile) {
    std::vector<std::uint8_t> expected;
    {
        OpenedPicture first(m_picture);
        first.doc.m_OpSettings.nOperation = 4;
        first.doc.RunOperation(RUN_STORED);
        expected = first.Result();
    }
    OpenedPicture again(m_picture);
    // The reopened picture finds a.ft beside it and takes its transform from there, so the Fourier
    // time says "File Source" and keeps saying it after operation 4 runs.
    EXPECT_TRUE(again.doc.m_OpSettings.bTransformPresent);
    EXPECT_EQ(again.doc.m_OpSettings.strTimeFourier, "File Source");
    again.doc.m_OpSettings.nOperation = 4;
    again.doc.RunOperation(RUN_STORED);
    EXPECT_EQ(again.doc.m_OpSettings.strTimeFourier, "File Source");
    EXPECT_EQ(again.Result(), expected);
}

// A Fourier file next to the picture counts only when it is this picture's transform.
TEST_F(Operation, StaleFourierFilesAreNotTaken) {
    const struct {
        const char* name;
        std::function<void(Operation&)> spoil;
    } cases[] = {
        {"other size", [](Operation& t) { t.WriteNoiseBitmap("a.bmp", 32, 48); }},
        {"other picture of the same size", [](Operation& t) { t.WriteNoiseBitmap("a.bmp", 64, 48, 99); }},
        {"picture newer than the file",
         [](Operation& t) {
             std::filesystem::last_write_time(t.PathOf("a.bmp"),
                                              std::filesystem::last_write_time(t.PathOf("a.ft")) + std::chrono::seconds(5));
         }},
        {"file cut short",
         [](Operation& t) {
             std::filesystem::resize_file(t.PathOf("a.ft"), std::filesystem::file_size(t.PathOf("a.ft")) - 16);
         }},
        {"mirrored picture, the same averages",
         [](Operation& t) {
             const HDIB noise = MakeNoisePicture24(64, 48);
             t.WriteBitmap(t.PathOf("a.bmp"),
                           MakePicture24(64, 48, [&noise](int x, int y, int c) { return StoredPixel(noise, 63 - x, y)[c]; }));
         }},
        {"weighted spectrum saved under the picture's name",
         [](Operation& t) {
             OpenedPicture weighted(t.PathOf("a.bmp"));
             weighted.doc.m_OpSettings.nOperation = 1;
             weighted.doc.RunOperation(RUN_STORED);
             // This writes the weighted spectrum of operation 1 under a.ft, with the right header
             // but the wrong contents.
             ASSERT_TRUE(weighted.doc.m_Fourier.WriteFourier(
                 t.PathOf("a.ft"), reinterpret_cast<const CComplex*>(weighted.doc.m_hSpectrum.Lock())));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteNoiseBitmap("a.bmp", 64, 48);
        {
            OpenedPicture first(m_picture);
            first.doc.RunOperation(RUN_STORED);  // operation 0: the transform and its file
        }
        // Make the file at least as new as the picture so only the spoiling counts.
        std::filesystem::last_write_time(PathOf("a.ft"), std::filesystem::last_write_time(PathOf("a.bmp")));
        c.spoil(*this);
        // Times are matched again after spoiling, except in the case whose spoiling is the newer
        // picture time.
        if (std::string(c.name) != "picture newer than the file") {
            std::filesystem::last_write_time(PathOf("a.ft"), std::filesystem::last_write_time(PathOf("a.bmp")));
        }
        OpenedPicture again(m_picture);
        EXPECT_FALSE(again.doc.m_OpSettings.bTransformPresent);
        EXPECT_EQ(again.doc.m_OpSettings.strTimeFourier, " ");
        // Exponent 1 rebuilds the picture itself, which only its own transform does.
        again.doc.m_OpSettings.nOperation = 6;
        again.doc.m_OpSettings.dAmplification = 1.0;
        again.doc.RunOperation(RUN_STORED);
        // The rebuild equals the freshly opened picture only when the transform was computed from
        // it and not read from the spoiled file.
        EXPECT_EQ(again.Result(), PixelsOf(again.doc.m_hOriginal));
    }
}

// Colour settings are integers of any size: light and contrast are computed in
// double, so the extremes push every byte to its end of the range.
TEST_F(Operation, ColourSettingsAtTheIntegerLimitsSaturate) {
    OpenedPicture open(m_picture);
    CDibDoc& doc = open.doc;
    const std::vector<std::uint8_t> original = open.Result();
    ColorSettings& s = doc.m_ColorSettings;
    // The bytes are in blue, green, red order, so i, i + 1 and i + 2 below are the blue, green and
    // red bytes of one pixel.
    s.nAverageBlue = INT_MAX;   // blue: light far above the top
    s.nAverageGreen = INT_MIN;  // green: far below the bottom
    s.nVariationRed = INT_MAX;  // red: contrast so strong that each byte goes to an end
    ASSERT_TRUE(doc.RunOperation(RUN_COLOR));
    const std::vector<std::uint8_t> result = open.Result();
    const double redAverage = doc.m_Fourier.m_dAverageRed;
    for (std::size_t i = 0; i < result.size(); i += 3) {
        ASSERT_EQ(result[i], 255) << i;
        ASSERT_EQ(result[i + 1], 0) << i;
        // Red goes to 255 where the original byte is above the red average and to 0 elsewhere.
        ASSERT_EQ(result[i + 2], original[i + 2] > redAverage ? 255 : 0) << i;
    }
    // Defaults are restored so that only the red average and the light act in the second run.
    s = ColorSettings();
    s.nAverageRed = INT_MIN;
    s.nLight = INT_MIN;  // the sum of the two is below the int range
    ASSERT_TRUE(doc.RunOperation(RUN_COLOR));
    for (std::size_t i = 2; i < result.size(); i += 3) {
        ASSERT_EQ(open.Result()[i], 0) << i;
    }
}

// What RunOperation returns is what happened, and whether the user has heard of it.
TEST_F(Operation, EveryCodeSaysWhetherItDidItsWork) {
    using Kind = Outcome::Kind;
    struct Case {
        const char* name;
        std::function<void(CDibDoc&)> setup;
        int code;
        Kind kind;
        bool needsTelling;
    };
    // A folder in place of a.ft makes operation 0 fail and need telling, while operation 1 still
    // completes without a message.
    const auto blockFourierFile = [this](CDibDoc& doc, int operation) {
        std::filesystem::create_directory(PathOf("a.ft"));
        doc.m_OpSettings.nOperation = operation;
    };
    const Case cases[] = {
        {"a weighting", [](CDibDoc& doc) { doc.m_OpSettings.nOperation = 1; }, RUN_STORED, Kind::Done, false},
        {"dialog cancelled",
         [this](CDibDoc&) {
             m_shell.AnswerDialog([](ModalDialog&, FakeControlSet& controls) { controls.PressEscape(); });
         },
         RUN_WITH_DIALOG, Kind::Cancelled, false},
        {"no picture", [](CDibDoc& doc) { doc.m_hDIB.Reset(); }, RUN_STORED, Kind::Failed, true},
        {"colour without Original", [](CDibDoc& doc) { doc.m_hOriginal.Reset(); }, RUN_COLOR, Kind::Failed, false},
        {"transform whose file cannot be written", [&](CDibDoc& doc) { blockFourierFile(doc, 0); }, RUN_STORED,
         Kind::Failed, true},
        {"weighting without its file", [&](CDibDoc& doc) { blockFourierFile(doc, 1); }, RUN_STORED, Kind::Done, false},
        {"no such code", [](CDibDoc&) {}, 77, Kind::Failed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all clears the folder a blocking case left, so each case opens with no a.ft at
        // all.
        std::filesystem::remove_all(PathOf("a.ft"));
        OpenedPicture open(m_picture);
        c.setup(open.doc);
        const Outcome outcome = open.doc.RunOperation(c.code);
        EXPECT_EQ(outcome.GetKind(), c.kind) << outcome.Reason();
        EXPECT_EQ(outcome.NeedsTelling(), c.needsTelling);
        // A Reason is present exactly when the kind is Failed; Done and Cancelled carry an empty
        // one.
        EXPECT_EQ(outcome.Reason().empty(), c.kind != Kind::Failed);
    }
}

// The Fourier time is the transform's own: the clock runs on only once the file is there.
TEST_F(Operation, FourierTimeExcludesWritingTheFile) {
    class FileWatchingClock : public ScriptedShell {
    public:
        explicit FileWatchingClock(std::string path) : m_path(std::move(path)) {}
        // The clock reads 0 until a.ft exists and 3600 after that, so a Fourier time of zero shows
        // that the end time was taken before the file was written; reading it after would give "01
        // : 00 : 00".
        std::int64_t CurrentTime() override { return std::filesystem::exists(m_path) ? 3600 : 0; }

    private:
        std::string m_path;
    };
    FileWatchingClock clock(PathOf("a.ft"));
    OpenedPicture open(m_picture);
    open.doc.m_OpSettings.nOperation = 0;
    ASSERT_TRUE(open.doc.RunOperation(RUN_STORED));
    ASSERT_TRUE(std::filesystem::exists(PathOf("a.ft")));
    EXPECT_EQ(open.doc.m_OpSettings.strTimeFourier, "00 : 00 : 00");
}

TEST_F(Operation, ColourDifferenceAndOriginalToResult) {
    OpenedPicture open(m_picture);
    CDibDoc& doc = open.doc;
    const std::vector<std::uint8_t> original = open.Result();

    doc.RunOperation(RUN_DIFFERENCE);
    // The result equals the original here, and the difference of equal pictures is 127 in every
    // byte.
    EXPECT_EQ(open.Result(), std::vector<std::uint8_t>(original.size(), 127));

    doc.m_ColorSettings.nLight = 10;  // + 25.5 on every byte
    // The code 'x' starts from the original, not from the 127s left by the difference, since the
    // result is the lighter original; for example 240 + 25.5 clamps to 255.
    doc.RunOperation('x');
    std::vector<std::uint8_t> lighter = original;
    for (std::uint8_t& v : lighter) {
        v = ClampToByte(v + 25.5);
    }
    EXPECT_EQ(open.Result(), lighter);

    doc.m_OpSettings.nOperation = 3;
    doc.RunOperation(RUN_STORED);
    EXPECT_EQ(doc.m_ColorSettings.nResultPercent, 100);
    EXPECT_NE(open.Result(), original);
    // The code 'p' copies the original back into the result.
    doc.RunOperation('p');
    EXPECT_EQ(open.Result(), original);

    doc.m_hOriginal.Reset();
    doc.RunOperation(RUN_COLOR);
    doc.RunOperation(RUN_DIFFERENCE);
    // Without an original, the colour and difference branches each show one text and change
    // nothing else.
    EXPECT_EQ(m_shell.Texts(), (std::vector<std::string>{"m_hOriginal ==NULL", "pDIB or pOriginal = NULL"}));
}

TEST_F(Operation, SaveFourierTransformWritesTheSpectrumUnderTheChosenName) {
    OpenedPicture open(m_picture);
    CDibDoc& doc = open.doc;
    doc.OnSaveFourierTransform();
    // With no analysis yet, the command only shows a message and opens no dialog.
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"No Fourier analysis present yet."});
    EXPECT_TRUE(m_shell.FileDialogs().empty());

    doc.m_OpSettings.nOperation = 2;
    doc.RunOperation(RUN_STORED);
    const std::vector<std::uint8_t> first = open.Result();
    m_shell.AnswerFileDialog(PathOf("weighted.ft"));
    doc.OnSaveFourierTransform();
    ASSERT_EQ(m_shell.FileDialogs().size(), 1u);
    const FileDialogRequest& request = m_shell.FileDialogs()[0];
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.promptOverwrite);
    EXPECT_EQ(request.defaultExtension, ".ft");
    // The dialog starts at the picture's own Fourier name; saving then renames the document to the
    // chosen base, keeping .bmp for the picture.
    EXPECT_EQ(request.initialName, PathOf("a.ft"));
    EXPECT_EQ(request.filter, "Fourier files (*.ft)|*.ft|All files(*.*)|*.*||");
    EXPECT_EQ(doc.m_strFourierPath, PathOf("weighted.ft"));
    EXPECT_EQ(doc.GetPathName(), PathOf("weighted.bmp"));
    EXPECT_TRUE(doc.m_bAskBeforeDelete);
    EXPECT_TRUE(std::filesystem::exists(PathOf("weighted.ft")));

    // The weighted spectrum in weighted.ft is not the next operation's start.
    doc.RunOperation(RUN_STORED);
    // Running operation 2 again gives the first result, so the weighted spectrum in weighted.ft
    // does not become the next operation's start.
    EXPECT_EQ(open.Result(), first);
    // The answer is queued after all checks, so it can only serve a question asked once the test
    // body has ended.
    m_shell.Answer(MessageAnswer::No);
}

TEST_F(Operation, SetOneFrequencyChecksItsRangeAndKeepsOneFrequency) {
    OpenedPicture open(m_picture);
    CDibDoc& doc = open.doc;
    m_shell.AnswerDialog([](ModalDialog&, FakeControlSet& controls) {
        EXPECT_EQ(controls.GetText(IDC_FREQ_X), std::to_string(g_nFrequencyX));
        // For 64 × 48 the halves are 32 and 24, so X may run from -32 to 31 and Y from -24 to 23;
        // 32 is refused and the dialog stays open.
        controls.Type(IDC_FREQ_X, "32");  // the half width: one too far
        controls.PressEnter();
        EXPECT_FALSE(controls.Ended());
        controls.Type(IDC_FREQ_X, "-32");
        controls.Type(IDC_FREQ_Y, "3");
        controls.PressEnter();
    });
    doc.OnSetOneFrequency();
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"Freq X must be between or equal to -32 and 31\nFreq Y must be "
                                                        "between or equal to -24 and 23"});
    EXPECT_EQ(g_nFrequencyX, -32);
    EXPECT_EQ(g_nFrequencyY, 3);
    EXPECT_EQ(doc.m_OpSettings.nOperation, 7);
    EXPECT_EQ(m_shell.WaitCursorDepth(), 0);
    EXPECT_EQ(m_shell.UpdatedDocuments(), std::vector<const void*>{&doc});
    // One frequency left: every row of a channel repeats along y with period 48/3 = 16 rows.
    const std::vector<std::uint8_t> result = open.Result();
    for (int x = 0; x < 64; ++x) {
        // Each row is 64 × 3 = 192 bytes, so 16 * 192 is the start of row 16, one period below row
        // 0.
        EXPECT_EQ(result[3 * x], result[16 * 192 + 3 * x]);
    }
    // The frequency globals are set back to 1 and 0 so later tests start from those values.
    g_nFrequencyX = 1;
    g_nFrequencyY = 0;
}

TEST_F(Operation, TimingTestTakesARepetitionCountFromOneToAMillion) {
    OpenedPicture open(m_picture);
    m_shell.AnswerDialog([](ModalDialog&, FakeControlSet& controls) {
        // The timing dialog reuses the X field for the repeat count, which starts at 10000.
        EXPECT_EQ(controls.GetText(IDC_FREQ_X), "10000");
        for (const char* refused : {"0", "1000001"}) {
            controls.Type(IDC_FREQ_X, refused);
            controls.PressEnter();
            EXPECT_FALSE(controls.Ended()) << refused;
        }
        controls.Type(IDC_FREQ_X, "1");
        controls.PressEnter();
    });
    open.doc.RunOperation(RUN_TIMING_TEST);
    const std::vector<std::string> texts = m_shell.Texts();
    ASSERT_EQ(texts.size(), 4u);
    // With one repetition, the third and fourth texts each span one clock step of 3 seconds.
    EXPECT_EQ(texts[2], "00 : 00 : 03");
    EXPECT_EQ(texts[3], "00 : 00 : 03");
}
