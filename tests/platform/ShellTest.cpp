/*
 * Tests the Shell seam. A ScriptedShell becomes CurrentShell for its own scope and records
 * messages, recent files, updated documents and wait-cursor depth. It answers from its script and
 * runs a clock that moves on a set step. The free functions ShowMessage, FormatElapsed and
 * FindActiveDocument are reached only through whichever shell is current. The default shell is
 * also tested against real files in a per-process temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Document.h"

#include "support/ScriptedShell.h"

TEST(Shell, ScriptedShellRecordsMessagesAndAnswersFromTheScript) {
    ScriptedShell shell;
    // Only the YesNo question returns the scripted No; the plain message with its default Ok
    // button still answers Ok.
    shell.Answer(MessageAnswer::No);

    EXPECT_EQ(ShowMessage("plain"), MessageAnswer::Ok);
    EXPECT_EQ(ShowMessage("Delete?", MessageButtons::YesNo, MessageIcon::Question), MessageAnswer::No);

    ASSERT_EQ(shell.Messages().size(), 2u);
    EXPECT_EQ(shell.Messages()[0].text, "plain");
    EXPECT_EQ(shell.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(shell.Messages()[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(shell.Messages()[1].icon, MessageIcon::Question);
}

// Nested ScriptedShells behave as a stack: each one restores, on destruction, the shell that was
// current when it was built.
TEST(Shell, ScopedShellRestoresThePreviousShell) {
    Shell* before = &CurrentShell();
    {
        ScriptedShell outer;
        EXPECT_EQ(&CurrentShell(), &outer);
        {
            ScriptedShell inner;
            EXPECT_EQ(&CurrentShell(), &inner);
        }
        EXPECT_EQ(&CurrentShell(), &outer);
    }
    EXPECT_EQ(&CurrentShell(), before);
}

TEST(Shell, ElapsedTimesAreHoursMinutesSecondsOfTheSpan) {
    // Hours are neither wrapped at 24 nor limited to two digits, so 100 hours shows as 100, and a
    // negative span shows as zero. For example, 3600 + 59*60 + 5 = 7145 seconds gives 01 : 59 :
    // 05.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "00 : 00 : 00"}, {7, "00 : 00 : 07"}, {61, "00 : 01 : 01"}, {3600 + 59 * 60 + 5, "01 : 59 : 05"},
        {100 * 3600, "100 : 00 : 00"}, {-3, "00 : 00 : 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FormatElapsed(c.seconds), c.text);
    }
}

// The shell nobody replaced works on the real file system.
TEST(Shell, DefaultShellRenamesTestsAndDeletesFiles) {
    // The process id in the folder name keeps runs of this test in different processes apart. The
    // folder is removed at the end.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ondulix-shell-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string a = (dir / "a.ft").string();
    const std::string b = (dir / "b.ft").string();
    std::ofstream(a) << "x";
    Shell& shell = CurrentShell();

    EXPECT_TRUE(shell.FileWriteTime(a).has_value());
    EXPECT_TRUE(shell.RenameFile(a, b));
    EXPECT_FALSE(shell.FileWriteTime(a).has_value());
    EXPECT_TRUE(shell.FileWriteTime(b).has_value());
    // Once the source is gone the rename fails, even though the destination exists.
    EXPECT_FALSE(shell.RenameFile(a, b));
    // FileWriteTime gives a value only for a file; a folder yields none.
    EXPECT_FALSE(shell.FileWriteTime(dir.string()).has_value()) << "a folder is not a file";
    EXPECT_TRUE(shell.DeleteFile(b));
    // Deleting a file that no longer exists returns false.
    EXPECT_FALSE(shell.DeleteFile(b));
    std::filesystem::remove_all(dir);
}

TEST(Shell, ScriptedClockMovesOnByItsStepPerReading) {
    ScriptedShell shell;
    shell.SetTime(100);
    // Each reading returns the current time and then advances it by the step. The first reading is
    // 100 and the second is 107, an elapsed time of 7 seconds.
    shell.SetClockStep(7);
    const std::int64_t start = CurrentShell().CurrentTime();
    EXPECT_EQ(start, 100);
    EXPECT_EQ(FormatElapsed(CurrentShell().CurrentTime() - start), "00 : 00 : 07");
}

TEST(Shell, WaitCursorGuardIsBalanced) {
    ScriptedShell shell;
    {
        WaitCursor outer;
        WaitCursor inner;
        // Each live WaitCursor adds one to the depth, and leaving the scope removes both.
        EXPECT_EQ(shell.WaitCursorDepth(), 2);
    }
    EXPECT_EQ(shell.WaitCursorDepth(), 0);
}

TEST(Document, PathNameSetsTheTitleAndTheRecentFiles) {
    // Doc overrides only the open and save hooks, making them succeed, so the test exercises
    // CDocument's own path, title and modified bookkeeping.
    struct Doc : CDocument {
        bool OnOpenDocument(const std::string&) override { return true; }
        bool OnSaveDocument(const std::string&) override { return true; }
    };
    ScriptedShell shell;
    Doc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.GetPathName().empty());
    doc.SetPathName("/pics/my.cat.jpg");
    // The title is the last path component, with every dot kept.
    EXPECT_EQ(doc.GetTitle(), "my.cat.jpg");
    // With false as the second argument the path is not added to the recent files, so only the
    // first path appears there.
    doc.SetPathName("/pics/other.bmp", false);
    EXPECT_EQ(shell.RecentFiles(), std::vector<std::string>{"/pics/my.cat.jpg"});
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    doc.UpdateAllViews();
    EXPECT_EQ(shell.UpdatedDocuments(), std::vector<const void*>{&doc});
}

TEST(Shell, ActiveDocumentLookupNamesTheFirstMissingLink) {
    struct Doc : CDocument {
        bool OnOpenDocument(const std::string&) override { return true; }
        bool OnSaveDocument(const std::string&) override { return true; }
    };
    Doc doc;
    struct Case {
        const char* name;
        bool mainWindow;
        std::vector<ScriptedShell::Window> windows;
        const char* message;  // null: the document is found
    };
    // Each case removes one link of the chain main window, child window, view, document, and the
    // expected message names the first link missing. The texts are compared exactly, including the
    // trailing spaces.
    const Case cases[] = {
        {"no main window", false, {}, "Sorry Null, No Main Window "},
        {"no child window", true, {}, "Sorry Null, No Child Window "},
        {"child without view", true, {{&doc, false}}, "Sorry Null, No View Window "},
        {"view without document", true, {{nullptr, true}}, "Sorry Null, No Doc"},
        {"found", true, {{&doc, true}}, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScriptedShell shell;
        if (k.mainWindow) {
            // Each window pairs the document it shows, or null, with whether it has a view.
            shell.OpenMainWindow(k.windows);
        }
        CDocument* found = FindActiveDocument();
        if (k.message == nullptr) {
            EXPECT_EQ(found, &doc);
            EXPECT_TRUE(shell.Messages().empty());
        } else {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(shell.Texts(), std::vector<std::string>{k.message});
        }
    }
}

TEST(Shell, AShellWithoutWindowsHasNoMainWindow) {
    // The command-line shell keeps the defaults: no window to find a document in.
    struct Windowless : Shell {
        MessageAnswer ShowMessage(std::string_view text, MessageButtons, MessageIcon) override {
            texts.emplace_back(text);
            return MessageAnswer::Ok;
        }
        int RunModal(ModalDialog&) override { return IDCANCEL; }
        std::vector<std::string> texts;
    } shell;
    ScopedShell scope(shell);
    // Even after ActivateNextChildWindow, the base Shell still reports no main window, so the
    // lookup stops at the first link.
    shell.ActivateNextChildWindow();
    EXPECT_EQ(FindActiveDocument(), nullptr);
    EXPECT_EQ(shell.texts, std::vector<std::string>{"Sorry Null, No Main Window "});
}
