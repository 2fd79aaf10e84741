/*
 * Tests for the sizes dialog, which lists candidate sizes as "X, w, Y= h" lines and records the
 * chosen line in m_nSelection, or -1 if none. They also cover the helpers built on it:
 * AskSizeChoice, which returns an accepted flag and an index, and ChooseTransformSize, which takes
 * a choice source such as SizesDialogChoice. Every showing of the dialog needs its own queued
 * script.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/SizesDlg.h"
#include "support/ScriptedShell.h"

namespace {

// One landscape and one portrait candidate, used both for the dialog and for AskSizeChoice.
const std::vector<CSize> kTwoSizes = {{640, 480}, {480, 640}};

}  // namespace

TEST(SizesDlg, ListsTheCandidatesInOrderAndReturnsTheChosenLine) {
    enum class Act { OkWithoutLine, SelectThenOk, DoubleClick, Cancel };
    struct Case {
        Act act;
        int result;
        int selection;
        SizeChoice choice;
    };
    // OK with no line selected is still accepted, with index -1. Escape gives -1 even when a line
    // was selected first.
    const Case cases[] = {
        {Act::OkWithoutLine, IDOK, -1, {true, -1}},
        {Act::SelectThenOk, IDOK, 0, {true, 0}},
        {Act::DoubleClick, IDOK, 1, {true, 1}},
        {Act::Cancel, IDCANCEL, -1, {false, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.act));
        ScriptedShell shell;
        // The same script answers both showings, so it is queued twice, once before each.
        const auto script = [&](ModalDialog&, FakeControlSet& c) {
            EXPECT_EQ(c.Lines(IDC_SIZE_LIST), (std::vector<std::string>{"X, 640, Y= 480", "X, 480, Y= 640"}));
            // No line is selected when the dialog opens.
            EXPECT_EQ(c.GetSelection(IDC_SIZE_LIST), -1);
            switch (k.act) {
            case Act::OkWithoutLine: c.PressEnter(); break;
            case Act::SelectThenOk: c.SelectLine(IDC_SIZE_LIST, 0); c.PressEnter(); break;
            case Act::DoubleClick: c.DoubleClickLine(IDC_SIZE_LIST, 1); break;
            case Act::Cancel: c.SelectLine(IDC_SIZE_LIST, 1); c.PressEscape(); break;
            }
        };
        shell.AnswerDialog(script);
        CSizesDlg dialog(kTwoSizes);
        EXPECT_EQ(dialog.DoModal(), k.result);
        EXPECT_EQ(dialog.m_nSelection, k.selection);

        shell.AnswerDialog(script);
        const SizeChoice choice = AskSizeChoice(kTwoSizes);
        EXPECT_EQ(choice.accepted, k.choice.accepted);
        EXPECT_EQ(choice.index, k.choice.index);
    }
}

TEST(SizesDlg, AnswersTheSizeRuleForTheDocument) {
    ScriptedShell shell;
    shell.AnswerDialog([](ModalDialog&, FakeControlSet& c) {
        ASSERT_EQ(c.GetLineCount(IDC_SIZE_LIST), 20);
        EXPECT_EQ(c.GetLine(IDC_SIZE_LIST, 0), "X, 1280, Y= 960");
        EXPECT_EQ(c.GetLine(IDC_SIZE_LIST, 2), "X, 1024, Y= 1024");
        c.DoubleClickLine(IDC_SIZE_LIST, 2);
    });
    CSize size;
    EXPECT_EQ(ChooseTransformSize(1280, 1024, size, SizesDialogChoice()), 1024);
    EXPECT_EQ(size, (CSize{1024, 1024}));
    EXPECT_EQ(shell.DialogsShown(), std::vector<int>{IDD_SIZES});

    // The default list is the size rule's own.
    shell.AnswerDialog([](ModalDialog&, FakeControlSet& c) {
        EXPECT_EQ(c.GetLineCount(IDC_SIZE_LIST), g_nSizeCandidates);
        c.PressEscape();
    });
    // A default-constructed dialog lists g_nSizeCandidates lines.
    CSizesDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
