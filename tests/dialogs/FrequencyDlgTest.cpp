/*
 * Tests for the frequency dialog. Each test queues a script with ScriptedShell::AnswerDialog, and
 * the shell runs that script on the fake controls when the dialog opens. The test then calls
 * DoModal and checks the result code, the m_nFreqX/m_nFreqY fields and the messages the shell
 * recorded. The accepted range comes either from m_sizeLimit, giving -limit to limit-1 on each
 * axis, or from SetRangeX/SetRangeY. InRange is also checked on its own, on the fields, without
 * showing the dialog.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/FrequencyDlg.h"
#include "support/ScriptedShell.h"

namespace {

// Types x and y into a dialog with half size `limit` and presses OK once; the
// dialog is cancelled when it stays open.
int TryFrequency(ScriptedShell& shell, CFrequencyDlg& dialog, const std::string& x, const std::string& y) {
    // The script only runs inside the DoModal call below, so capturing x and y by reference is
    // fine here.
    shell.AnswerDialog([&](ModalDialog&, FakeControlSet& c) {
        c.Type(IDC_FREQ_X, x);
        c.Type(IDC_FREQ_Y, y);
        c.PressEnter();
        // A refused value keeps the dialog open after Enter, so Escape closes it and DoModal
        // returns IDCANCEL rather than waiting.
        if (!c.Ended()) {
            c.PressEscape();
        }
    });
    return dialog.DoModal();
}

}  // namespace

TEST(FrequencyDlg, AcceptsFrequenciesOfTheTransformsHalfSize) {
    struct Case {
        int x, y;
        bool accepted;
    };
    // Each case lies on a bound or just past it. With limits 128 and 64, X runs from -128 to 127
    // and Y from -64 to 63, so 128, -129, 64 and -65 are refused.
    const Case cases[] = {
        {-128, -64, true}, {127, 63, true}, {0, 0, true},     {128, 0, false},
        {-129, 0, false},  {0, 64, false},  {0, -65, false},  {-128, 63, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + ", " + std::to_string(k.y));
        // A fresh shell and dialog per case keep messages and fields from one case out of the
        // next.
        ScriptedShell shell;
        CFrequencyDlg dialog;
        dialog.m_sizeLimit = {128, 64};
        const int result = TryFrequency(shell, dialog, std::to_string(k.x), std::to_string(k.y));
        EXPECT_EQ(result, k.accepted ? IDOK : IDCANCEL);
        if (k.accepted) {
            EXPECT_TRUE(shell.Messages().empty());
            EXPECT_EQ(dialog.m_nFreqX, k.x);
            EXPECT_EQ(dialog.m_nFreqY, k.y);
        } else {
            // A single refused value gives exactly one message, and it names both ranges even when
            // only one axis is out, as for {128, 0}.
            ASSERT_EQ(shell.Messages().size(), 1u);
            EXPECT_EQ(shell.Messages()[0].text,
                      "Freq X must be between or equal to -128 and 127\nFreq Y must be between or equal to -64 and 63");
            EXPECT_EQ(shell.Messages()[0].icon, MessageIcon::None);
        }
    }
}

TEST(FrequencyDlg, LimitsOfOneAcceptOnlyFourPairs) {
    for (int x = -2; x <= 1; ++x) {
        for (int y = -2; y <= 1; ++y) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            CFrequencyDlg dialog;
            dialog.m_sizeLimit = {1, 1};
            dialog.m_nFreqX = x;
            dialog.m_nFreqY = y;
            // With limits of 1 each axis runs from -1 to 0, so of the 16 pairs from -2 to 1 only
            // the four made of -1 and 0 pass.
            EXPECT_EQ(dialog.InRange(), x >= -1 && x <= 0 && y >= -1 && y <= 0);
        }
    }
}

TEST(FrequencyDlg, ShowsTheCallersValuesAndTakesARepetitionCountRange) {
    ScriptedShell shell;
    CFrequencyDlg dialog;
    dialog.m_nFreqX = 10000;
    // Explicit ranges replace the size-limit range. The message below shows the repetition range
    // as 1 to 1000000 and Y fixed at 0.
    dialog.SetRangeX(kMinRepetitions, kMaxRepetitions);
    dialog.SetRangeY(0, 0);
    shell.AnswerDialog([](ModalDialog&, FakeControlSet& c) {
        // The edits show the caller's preset X and the default Y of 0.
        EXPECT_EQ(c.GetText(IDC_FREQ_X), "10000");
        EXPECT_EQ(c.GetText(IDC_FREQ_Y), "0");
        // 0 and 1000001 lie one step outside the range, so each keeps the dialog open and adds the
        // same message. 1000000 is the upper bound and ends it.
        c.Type(IDC_FREQ_X, "0");
        c.PressEnter();
        EXPECT_FALSE(c.Ended());
        c.Type(IDC_FREQ_X, "1000001");
        c.PressEnter();
        EXPECT_FALSE(c.Ended());
        c.Type(IDC_FREQ_X, "1000000");
        c.PressEnter();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nFreqX, 1000000);
    const std::string message =
        "Freq X must be between or equal to 1 and 1000000\nFreq Y must be between or equal to 0 and 0";
    EXPECT_EQ(shell.Texts(), (std::vector<std::string>{message, message}));
}

TEST(FrequencyDlg, TextThatIsNoIntegerIsReportedOnceAndKeepsTheDialogOpen) {
    // Besides a decimal, a letter and an empty text, 99999999999 is refused because it is larger
    // than an int can hold (2147483647).
    for (const char* text : {"12.5", "x", "", "99999999999"}) {
        SCOPED_TRACE(text);
        ScriptedShell shell;
        CFrequencyDlg dialog;
        dialog.m_sizeLimit = {128, 64};
        // A preset X of 5 shows that a failed exchange leaves the fields as they were. Y keeps its
        // default of 0.
        dialog.m_nFreqX = 5;
        shell.AnswerDialog([&](ModalDialog&, FakeControlSet& c) {
            c.Type(IDC_FREQ_Y, text);
            c.PressEnter();
            EXPECT_FALSE(c.Ended());
            // Focus goes back to the edit holding the bad text.
            EXPECT_EQ(c.Focus(), IDC_FREQ_Y);
            c.PressEscape();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Only the integer message appears. No range message follows it.
        EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Please enter an integer."});
        EXPECT_EQ(shell.Messages()[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(dialog.m_nFreqX, 5);
        EXPECT_EQ(dialog.m_nFreqY, 0);
    }
}
