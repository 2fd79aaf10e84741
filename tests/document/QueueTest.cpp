// The queue of stored operations: sorting, batch runs and their files, the
// Fourier Queue command and Execute All Queues.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "dialogs/QueueDlg.h"
#include "dialogs/ResourceIds.h"
#include "document/DocumentFixture.h"
#include "support/TestPictures.h"

namespace {

// One used slot: suffix, operation and the 1/R parameter.
struct Entry {
    // An empty suffix leaves the slot free, and the sort and the run both skip it. Entries that
    // give only a suffix and an operation keep 1/R at 2.0, so two slots with equal operations
    // produce equal Results.
    std::string suffix;
    int operation = 1;
    double paramR = 2.0;
};

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gives one string per slot, free slots included as "". Expected lists are therefore padded to
// QUEUE_SIZE before they are compared.
std::vector<std::string> QueueSuffixes(const CDibDoc& doc) {
    std::vector<std::string> suffixes;
    for (const OperationSettings& slot : doc.m_Queue) {
        suffixes.push_back(slot.strSuffix);
    }
    return suffixes;
}

}  // namespace

class Queue : public DocumentTest {
protected:
    // A document holding a 32 × 16 noise picture as if opened from `name` in the test's folder.
    std::unique_ptr<CDibDoc> PictureDocument(const std::string& name, std::uint32_t seed = 1) {
        // Builds the document in memory, with no picture file on disk. That is why the run test
        // can check that no file named after the bare base name appears.
        auto doc = std::make_unique<CDibDoc>();
        doc->ReplaceResultDib(MakeNoisePicture24(32, 16, seed));
        doc->PrepareNewPicture(true);
        // The extension follows the kind of `name`. The base name is the full path in the test
        // folder without extension, and the Fourier file is that base plus ".ft": "cat.jpg" gives
        // <dir>/cat and <dir>/cat.ft.
        doc->SetExtension(GetFileKind(name));
        doc->m_strBaseName = GetBaseName(PathOf(name));
        doc->m_strFourierPath = doc->m_strBaseName + ".ft";
        return doc;
    }

    // Fills the first slots with `entries` ("" leaves a slot free).
    static void FillQueue(CDibDoc& doc, const std::vector<Entry>& entries) {
        // Only the first entries.size() slots are written, and only their suffix, operation and
        // 1/R. The other slots keep whatever a fresh document gives them, which the sort test
        // shows is an empty suffix.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            doc.m_Queue[i].strSuffix = entries[i].suffix;
            doc.m_Queue[i].nOperation = entries[i].operation;
            doc.m_Queue[i].dParamR = entries[i].paramR;
        }
    }

    // Only regular files count, so a folder made at a result's path reads as "not written".
    bool Exists(const std::string& name) const { return std::filesystem::is_regular_file(PathOf(name)); }
};

TEST_F(Queue, SortPutsUsedSlotsFirstInByteOrderOfTheirSuffixes) {
    struct Case {
        std::vector<std::string> slots;
        std::vector<std::string> sorted;
    };
    // Byte order, not dictionary or number order: "B" (0x42) sorts before "a" (0x61), "10" before
    // "9" because '1' < '9', a prefix before its extensions, and byte 0xE9 after 'z'. Free slots
    // end up last.
    const Case cases[] = {
        {{"b", "a", "", "c"}, {"a", "b", "c"}},
        {{"a", "B"}, {"B", "a"}},
        {{"9", "10"}, {"10", "9"}},
        {{"", "", "_r2", "_r"}, {"_r", "_r2"}},
        {{"\xe9", "z"}, {"z", "\xe9"}},  // bytes above 127 sort after ASCII
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.slots.front() + "…");
        CDibDoc doc;
        for (std::size_t i = 0; i < k.slots.size(); ++i) {
            doc.m_Queue[i].strSuffix = k.slots[i];
            // The operation records each slot's original index, so the check below can tell
            // whether whole slots moved.
            doc.m_Queue[i].nOperation = static_cast<int>(i);
        }
        doc.SortQueue();
        std::vector<std::string> expected = k.sorted;
        expected.resize(QUEUE_SIZE);
        EXPECT_EQ(QueueSuffixes(doc), expected);
        // Whole slots move, not just their names.
        for (const OperationSettings& slot : doc.m_Queue) {
            if (!slot.strSuffix.empty()) {
                // Suffixes are unique within each case, so find returns the slot's original
                // position.
                const auto from = std::find(k.slots.begin(), k.slots.end(), slot.strSuffix) - k.slots.begin();
                EXPECT_EQ(slot.nOperation, from);
            }
        }
    }
    // Two default settings compare equal, so the comparison gives no order between blank slots.
    EXPECT_EQ(CDibDoc::CompareQueueEntries(OperationSettings{}, OperationSettings{}), 0);
}

TEST_F(Queue, RunsTheSlotsInSuffixOrderAndSavesEachUnderItsSuffix) {
    auto doc = PictureDocument("cat.jpg");
    // Filled out of order with a free third slot. Only three files appear, named base + suffix +
    // ".bmp" with no separator added ("cata.bmp").
    FillQueue(*doc, {{"b", 1}, {"a", 2}, {"", 1}, {"c", 3}});
    doc->ExecuteQueue(true);

    for (const char* name : {"cata.bmp", "catb.bmp", "catc.bmp"}) {
        EXPECT_TRUE(Exists(name)) << name;
    }
    EXPECT_FALSE(Exists("cat.bmp"));
    std::vector<std::string> sorted = {"a", "b", "c"};
    sorted.resize(QUEUE_SIZE);
    // After the run the queue itself stays sorted.
    EXPECT_EQ(QueueSuffixes(*doc), sorted);
    // The last slot run is the last one in suffix order.
    EXPECT_EQ(doc->m_OpSettings.strSuffix, "c");
    EXPECT_EQ(doc->m_OpSettings.nOperation, 3);
    // The views show each Result before the next slot starts, and the last one after the run.
    EXPECT_EQ(m_shell.UpdatedDocuments(), std::vector<const void*>(4, doc.get()));
    EXPECT_EQ(m_shell.WaitCursorDepth(), 0);
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(Queue, TellsTheShellWhichEntryRunsAndHowManyThereAre) {
    auto doc = PictureDocument("cat.bmp");
    // The free slot is not counted: the steps say "of 3". The three used slots are numbered in
    // sorted order, and each step names the file without its folder.
    FillQueue(*doc, {{"_c", 1}, {"", 1}, {"_a", 2}, {"_b", 0}});
    doc->ExecuteQueue(true);
    const std::vector<std::string> steps = {"Queue entry 1 of 3: cat_a.bmp", "Queue entry 2 of 3: cat_b.bmp",
                                            "Queue entry 3 of 3: cat_c.bmp"};
    EXPECT_EQ(m_shell.ProgressSteps(), steps);

    // An empty queue has no steps to tell.
    auto empty = PictureDocument("dog.bmp");
    empty->ExecuteQueue(false);
    EXPECT_EQ(m_shell.ProgressSteps(), steps);
}

TEST_F(Queue, TheTransformIsComputedOnceAndEverySlotStartsFromItsFile) {
    // The shell's clock steps by 2, which is where the last slot's recorded "00 : 00 : 02" comes
    // from.
    m_shell.SetClockStep(2);
    auto doc = PictureDocument("cat.bmp");
    FillQueue(*doc, {{"_a", 1, 3.0}, {"_b", 1, 3.0}, {"_c", 3}});
    doc->ExecuteQueue(true);

    EXPECT_TRUE(doc->m_OpSettings.bTransformPresent);
    CSize half;
    // The header of the 32 × 16 picture's Fourier file holds half of each dimension: 16 × 8.
    ASSERT_TRUE(CFourierTransform::ReadFourierHeader(PathOf("cat.ft"), half));
    EXPECT_EQ(half, (CSize{16, 8}));
    // Only the first slot timed a forward transform; the last one kept its slot's blank text.
    EXPECT_EQ(doc->m_OpSettings.strTimeFourier, " ");
    EXPECT_EQ(doc->m_OpSettings.strTimeR3, "00 : 00 : 02");
    // Equal operations give equal files: the second did not start from the first one's spectrum.
    const std::vector<std::uint8_t> a = FileBytes(PathOf("cat_a.bmp"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(FileBytes(PathOf("cat_b.bmp")), a);
    EXPECT_NE(FileBytes(PathOf("cat_c.bmp")), a);
}

TEST_F(Queue, ARunAfterAnotherKeepsTheTransformAlreadyPresent) {
    m_shell.SetClockStep(2);
    auto doc = PictureDocument("cat.bmp");
    FillQueue(*doc, {{"_a", 1}});
    doc->ExecuteQueue(true);
    const std::vector<std::uint8_t> first = FileBytes(PathOf("cat_a.bmp"));
    // The slot still carries the flag it was made with (false); the document's own flag counts.
    ASSERT_FALSE(doc->m_Queue[0].bTransformPresent);
    doc->ExecuteQueue(true);
    EXPECT_EQ(doc->m_OpSettings.strTimeFourier, " ");
    EXPECT_EQ(FileBytes(PathOf("cat_a.bmp")), first);
}

TEST_F(Queue, OperationZeroSavesTheResultUnchanged) {
    auto doc = PictureDocument("cat.bmp");
    // The Result is saved before the queue runs, so the operation 0 output can be compared byte
    // for byte. Operation 0 still writes cat.ft and marks the transform present.
    ASSERT_TRUE(doc->SavePicture(PathOf("before.bmp")));
    FillQueue(*doc, {{"_0", 0}});
    doc->ExecuteQueue(true);
    EXPECT_EQ(FileBytes(PathOf("cat_0.bmp")), FileBytes(PathOf("before.bmp")));
    EXPECT_TRUE(Exists("cat.ft"));
    EXPECT_TRUE(doc->m_OpSettings.bTransformPresent);
}

TEST_F(Queue, TheFormatNamesTheFilesAndBecomesTheDocumentsExtension) {
    struct Case {
        const char* picture;
        bool bitmap;
        const char* extension;
    };
    // The chosen format alone picks the extension, whatever the picture's own kind: true gives
    // ".bmp" and false gives ".jpg".
    const Case cases[] = {{"cat.jpg", true, ".bmp"}, {"cat.bmp", false, ".jpg"}, {"cat.jpg", false, ".jpg"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.picture) + (k.bitmap ? " as bitmaps" : " as JPEG files"));
        // The folder is wiped for each case, so files from an earlier case cannot satisfy this
        // one.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        auto doc = PictureDocument(k.picture);
        FillQueue(*doc, {{"_a", 1}, {"_b", 4}});
        doc->ExecuteQueue(k.bitmap);
        EXPECT_EQ(doc->m_szExtension, k.extension);
        for (const char* suffix : {"_a", "_b"}) {
            EXPECT_TRUE(Exists(std::string("cat") + suffix + k.extension)) << suffix;
        }
        // Files in the format not chosen must not appear.
        const char* other = k.bitmap ? ".jpg" : ".bmp";
        EXPECT_FALSE(Exists(std::string("cat_a") + other));
    }
}

// Each slot reports its own outcome; a slot that wrote nothing has failed.
TEST_F(Queue, EverySlotReportsWhetherItsFileWasWritten) {
    auto doc = PictureDocument("cat.bmp");
    // The folder blocks the bitmap write of slot _b only. The other slots still run and succeed.
    std::filesystem::create_directory(PathOf("cat_b.bmp"));  // a folder where a result should go
    FillQueue(*doc, {{"_c", 1}, {"_b", 2}, {"_a", 5}});
    // Outcomes come in sorted suffix order, not in the fill order _c, _b, _a.
    const std::vector<QueueSlotOutcome> outcomes = doc->ExecuteQueue(true);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].path, PathOf("cat_a.bmp"));
    EXPECT_EQ(outcomes[1].path, PathOf("cat_b.bmp"));
    EXPECT_EQ(outcomes[2].path, PathOf("cat_c.bmp"));
    EXPECT_TRUE(outcomes[0].outcome.IsDone());
    EXPECT_TRUE(outcomes[1].outcome.IsFailed());
    EXPECT_FALSE(outcomes[1].outcome.NeedsTelling());  // the writer said so
    EXPECT_TRUE(outcomes[2].outcome.IsDone());
}

// Without a picture nothing is saved: the bitmap writer says so, and every slot fails.
TEST_F(Queue, ADocumentWithoutPictureSavesNothingAndEverySlotFails) {
    for (const bool bitmap : {false, true}) {
        SCOPED_TRACE(bitmap ? "bitmap" : "JPEG");
        // Messages are cleared for each format, so the JPEG pass's (empty) text list is not mixed
        // into the bitmap pass's.
        m_shell.Clear();
        CDibDoc doc;
        // The base name is a full path, so the expected failed path is in the test folder even
        // with no picture.
        doc.m_strBaseName = PathOf("empty");
        FillQueue(doc, {{"_a", 1}});
        const std::vector<QueueSlotOutcome> outcomes = doc.ExecuteQueue(bitmap);
        const std::string path = PathOf(bitmap ? "empty_a.bmp" : "empty_a.jpg");
        EXPECT_FALSE(Exists(path));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].path, path);
        EXPECT_TRUE(outcomes[0].outcome.IsFailed());
        // Only a JPEG failure still needs telling; the bitmap failure has already been shown.
        EXPECT_EQ(outcomes[0].outcome.NeedsTelling(), !bitmap);
        EXPECT_EQ(m_shell.Texts(), bitmap ? std::vector<std::string>{path + " no bitmap connected to it."}
                                          : std::vector<std::string>{});
        // The wait cursor is released even when every slot fails.
        EXPECT_EQ(m_shell.WaitCursorDepth(), 0);
    }
}

TEST_F(Queue, FourierQueueCommandRunsTheQueueInTheFormatChosenInTheDialog) {
    auto doc = PictureDocument("cat.bmp");
    // An upper-case ".BMP" still has the bitmap button checked when the dialog opens.
    doc->m_szExtension = ".BMP";
    m_shell.AnswerDialog([](ModalDialog&, FakeControlSet& c) {
        EXPECT_TRUE(c.IsChecked(IDC_FORMAT_BMP));
        c.Type(IDC_QUEUE_SUFFIX, "_a");
        c.PressEnter();
        c.Click(IDC_FORMAT_JPG);
        c.Click(IDC_QUEUE_EXECUTE);
    });
    // Answers the operations dialog that opens from inside the queue dialog, as the dialog order
    // IDD_QUEUE then IDD_FOURIER_OPS shows. Choosing IDC_OP_R2 with 1.5 stores operation 2 and
    // dParamR2 = 1.5 in slot 0.
    ChooseOperation(IDC_OP_R2, IDC_PARAM_R2, "1.5");
    doc->OnFourierQueue();

    EXPECT_EQ(m_shell.DialogsShown(), (std::vector<int>{IDD_QUEUE, IDD_FOURIER_OPS}));
    EXPECT_EQ(doc->m_Queue[0].strSuffix, "_a");
    EXPECT_EQ(doc->m_Queue[0].nOperation, 2);
    EXPECT_EQ(doc->m_Queue[0].dParamR2, 1.5);
    EXPECT_EQ(doc->m_nOutputFormat, 0);
    EXPECT_EQ(doc->m_szExtension, ".jpg");
    EXPECT_TRUE(Exists("cat_a.jpg"));
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(Queue, FourierQueueClosedWithOkRunsNothingButKeepsTheFormat) {
    auto doc = PictureDocument("cat.jpg");
    FillQueue(*doc, {{"_a", 1}});
    m_shell.AnswerDialog([](ModalDialog&, FakeControlSet& c) {
        EXPECT_TRUE(c.IsChecked(IDC_FORMAT_JPG));
        EXPECT_EQ(c.Lines(IDC_QUEUE_LIST), std::vector<std::string>{"_a"});
        c.Click(IDC_FORMAT_BMP);
        c.PressEnter();
    });
    doc->OnFourierQueue();
    // OK keeps the format choice (1, bitmap) but leaves the extension at ".jpg" and writes no file
    // in either format.
    EXPECT_EQ(doc->m_nOutputFormat, 1);
    EXPECT_EQ(doc->m_szExtension, ".jpg");
    EXPECT_FALSE(Exists("cat_a.jpg"));
    EXPECT_FALSE(Exists("cat_a.bmp"));
}

TEST_F(Queue, ExecuteAllQueuesRunsTheDocumentOfEveryWindowInItsFormat) {
    auto cat = PictureDocument("cat.jpg", 1);
    auto dog = PictureDocument("dog.jpg", 2);
    FillQueue(*cat, {{"_a", 1}});
    FillQueue(*dog, {{"_b", 2}});
    // Only cat is set to bitmap, so each document runs in its own format: cat_a.bmp and dog_b.jpg.
    // Afterwards the first window is active again.
    cat->m_nOutputFormat = 1;
    m_shell.OpenMainWindow({{cat.get()}, {dog.get()}});
    cat->OnExecuteAllQueues();
    EXPECT_TRUE(Exists("cat_a.bmp"));
    EXPECT_TRUE(Exists("dog_b.jpg"));
    EXPECT_EQ(m_shell.ActiveWindow(), 0u);
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(Queue, ExecuteAllQueuesEndsWhenTheFirstDocumentComesRoundAgain) {
    auto cat = PictureDocument("cat.jpg", 1);
    auto dog = PictureDocument("dog.jpg", 2);
    FillQueue(*dog, {{"_b", 2}});
    cat->m_nOutputFormat = 1;  // an empty queue still sets the extension
    // The second window shows cat again, so the round stops there and dog's queue never runs.
    // Window 1 is left active, and cat's empty queue still switches its extension to ".bmp".
    m_shell.OpenMainWindow({{cat.get()}, {cat.get()}, {dog.get()}});
    cat->OnExecuteAllQueues();
    EXPECT_EQ(cat->m_szExtension, ".bmp");
    EXPECT_FALSE(Exists("dog_b.jpg"));
    EXPECT_EQ(m_shell.ActiveWindow(), 1u);
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(Queue, ExecuteAllQueuesStopsAtAMissingLinkKeepingWhatRan) {
    auto cat = PictureDocument("cat.jpg");
    FillQueue(*cat, {{"_a", 1}});
    // The null second window stops the round with a message, after cat's file has already been
    // written.
    m_shell.OpenMainWindow({{cat.get()}, {nullptr}});
    cat->OnExecuteAllQueues();
    EXPECT_TRUE(Exists("cat_a.jpg"));
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"Sorry Null, No Doc"});

    // The new shell, which has no main window, receives the message from the second call.
    ScriptedShell windowless;  // no main window at all
    cat->OnExecuteAllQueues();
    EXPECT_EQ(windowless.Texts(), std::vector<std::string>{"Sorry Null, No Main Window "});
}
