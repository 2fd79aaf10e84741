/*
 * Tests the Fourier operations dialog against an OperationSettings record. RunOnRecord loads the
 * record, shows the dialog under a script and, as the dialog's owner does, stores back only when
 * the result is IDOK. The tests check what the controls show, that only the operation and its
 * parameters are stored, and that choosing an operation enables just its parameter edit. They also
 * check the range each parameter must meet on OK, that numbers keep their decimal point under a
 * comma locale, and what a failed exchange on a radio click leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/FourierOpsDlg.h"
#include "support/CommaLocale.h"
#include "support/ScriptedShell.h"

namespace {

// The parameter edits in exchange order, with the operation that enables each.
struct ParamEdit {
    int id;
    // Index of the operation whose choice enables this edit; no edit here lists index 0 or 5.
    int operation;
};
// The order is the exchange order, which decides the first bad edit reported.
constexpr ParamEdit kParamEdits[] = {
    {IDC_PARAM_R, 1}, {IDC_PARAM_R2, 2}, {IDC_PARAM_R3, 3}, {IDC_PARAM_E, 4}, {IDC_AMPLIFICATION, 6},
};

OperationSettings SampleRecord(int operation, bool present) {
    OperationSettings s;
    // Each time label differs, so each display check can tell them apart; the first test expects
    // them unchanged after OK.
    s.strTimeConstant = "00 : 00 : 01";
    s.strTimeR = "00 : 00 : 02";
    s.strTimeR2 = "00 : 00 : 03";
    s.strTimeR3 = "00 : 00 : 04";
    s.strTimeE = "00 : 00 : 05";
    s.strTimeFourier = "File Source";
    s.strTimeAmplification = "00 : 01 : 00";
    s.strSuffix = "ab";
    s.dParamR = 1.5;
    s.dParamR2 = 2.25;
    s.dParamR3 = 3;
    s.dParamE = 0.5;
    s.dAmplification = -2;
    s.nOperation = operation;
    s.bTransformPresent = present;
    return s;
}

// Shows the dialog loaded from `record` with `script`; stores back on IDOK as the owner does.
int RunOnRecord(ScriptedShell& shell, OperationSettings& record, ScriptedShell::DialogScript script) {
    // The script must be in place before DoModal, which runs it.
    shell.AnswerDialog(std::move(script));
    CFourierOpsDlg dialog;
    dialog.LoadOperation(record);
    const int result = dialog.DoModal();
    // Only IDOK stores, so a cancelled dialog leaves the record as it was.
    if (result == IDOK) {
        dialog.StoreOperation(record);
    }
    return result;
}

// The parameter edits that are enabled.
std::vector<int> EnabledEdits(const FakeControlSet& controls) {
    std::vector<int> enabled;
    // Only parameter edits are checked; time and presence controls are left out.
    for (const ParamEdit& edit : kParamEdits) {
        if (controls.IsEnabled(edit.id)) {
            enabled.push_back(edit.id);
        }
    }
    return enabled;
}

}  // namespace

TEST(FourierOpsDlg, ShowsTheRecordAndStoresOnlyOperationAndParameters) {
    ScriptedShell shell;
    OperationSettings record = SampleRecord(4, true);
    const int result = RunOnRecord(shell, record, [](ModalDialog&, FakeControlSet& c) {
        // Operation 4 checks the E radio and enables only its edit.
        EXPECT_TRUE(c.IsChecked(IDC_OP_E));
        EXPECT_FALSE(c.IsChecked(IDC_OP_FOURIER));
        EXPECT_EQ(EnabledEdits(c), std::vector<int>{IDC_PARAM_E});
        // bTransformPresent true shows Present; the next test shows false as Not Present.
        EXPECT_EQ(c.GetText(IDC_PRESENT), "Present");
        const std::vector<std::pair<int, std::string>> shown = {
            {IDC_TIME_CONSTANT, "00 : 00 : 01"}, {IDC_TIME_R, "00 : 00 : 02"}, {IDC_TIME_R2, "00 : 00 : 03"},
            {IDC_TIME_R3, "00 : 00 : 04"},       {IDC_TIME_E, "00 : 00 : 05"}, {IDC_TIME_FOURIER, "File Source"},
            {IDC_TIME_AMPLIFICATION, "00 : 01 : 00"},
            {IDC_PARAM_R, "1.5"}, {IDC_PARAM_R2, "2.25"}, {IDC_PARAM_R3, "3"}, {IDC_PARAM_E, "0.5"},
            {IDC_AMPLIFICATION, "-2"},
        };
        for (const auto& [id, text] : shown) {
            EXPECT_EQ(c.GetText(id), text) << "control " << id;
        }
        // The user changes everything the dialog can change, and what it only shows.
        c.Click(IDC_OP_AMPLIFICATION);
        c.SetText(IDC_PARAM_R, "10");
        c.SetText(IDC_PARAM_R2, "20");
        c.SetText(IDC_PARAM_R3, "30");
        c.SetText(IDC_PARAM_E, "40");
        // Typed with spaces, which the number parser allows.
        c.Type(IDC_AMPLIFICATION, " -3 ");
        // These controls only show values, so the record keeps its labels and presence flag.
        c.SetText(IDC_TIME_R, "edited");
        c.SetText(IDC_PRESENT, "Not Present");
        c.PressEnter();
    });
    EXPECT_EQ(result, IDOK);
    // Same labels and flag as before; only the operation and the five parameters differ.
    OperationSettings expected = SampleRecord(6, true);
    expected.dParamR = 10;
    expected.dParamR2 = 20;
    expected.dParamR3 = 30;
    expected.dParamE = 40;
    expected.dAmplification = -3;
    EXPECT_EQ(record, expected);
    EXPECT_TRUE(shell.Messages().empty());
}

TEST(FourierOpsDlg, CancelLeavesTheRecordAlone) {
    ScriptedShell shell;
    OperationSettings record = SampleRecord(1, false);
    const int result = RunOnRecord(shell, record, [](ModalDialog&, FakeControlSet& c) {
        EXPECT_EQ(c.GetText(IDC_PRESENT), "Not Present");
        c.Type(IDC_PARAM_R, "7");
        c.Click(IDC_OP_CONSTANT);
        c.PressEscape();
    });
    EXPECT_EQ(result, IDCANCEL);
    // The edit and radio changes were made, but Escape means nothing is stored.
    EXPECT_EQ(record, SampleRecord(1, false));
}

TEST(FourierOpsDlg, OnlyTheChosenOperationsEditIsEnabled) {
    ScriptedShell shell;
    OperationSettings record = SampleRecord(0, false);
    RunOnRecord(shell, record, [](ModalDialog&, FakeControlSet& c) {
        // Operation 0 enables no edit.
        EXPECT_TRUE(EnabledEdits(c).empty());
        for (std::size_t op = 0; op < kOperationRadios.size(); ++op) {
            SCOPED_TRACE(op);
            // Each radio in turn; the enabled edits must be exactly those whose index is op, which
            // gives none for 0 and 5.
            c.Click(kOperationRadios[op]);
            std::vector<int> expected;
            for (const ParamEdit& edit : kParamEdits) {
                if (edit.operation == static_cast<int>(op)) {
                    expected.push_back(edit.id);
                }
            }
            EXPECT_EQ(EnabledEdits(c), expected);
        }
        c.PressEscape();
    });
}

TEST(FourierOpsDlg, OneFrequencyRecordShowsNoChoiceAndStoresMinusOne) {
    ScriptedShell shell;
    // 7 is no radio's index.
    OperationSettings record = SampleRecord(7, true);
    EXPECT_EQ(RunOnRecord(shell, record, [](ModalDialog&, FakeControlSet& c) {
                  for (int radio : kOperationRadios) {
                      EXPECT_FALSE(c.IsChecked(radio)) << radio;
                  }
                  EXPECT_TRUE(EnabledEdits(c).empty());
                  c.PressEnter();
              }),
              IDOK);
    // With no radio checked, OK stores −1 rather than the 7 that came in.
    EXPECT_EQ(record.nOperation, -1);
}

TEST(FourierOpsDlg, OkayValidatesEveryParameterEnabledOrNot) {
    struct Case {
        int operation;  // chosen radio, so the edit may be disabled
        int edit;
        const char* text;
        const char* message;  // null: accepted
    };
    // Bounds are inclusive: E takes 0.01 to 100000000, R, R2 and R3 take 0 to 1000, and
    // amplification takes any finite number, so 1e300 passes and nan does not. A disabled edit,
    // such as R under operation 6, is still checked.
    const Case cases[] = {
        {4, IDC_PARAM_E, "0.005", "Please enter a number between 0.01 and 100000000."},
        {4, IDC_PARAM_E, "0.01", nullptr},
        {4, IDC_PARAM_E, "100000000", nullptr},
        {4, IDC_PARAM_E, "100000001", "Please enter a number between 0.01 and 100000000."},
        {1, IDC_PARAM_R, "1000", nullptr},
        {6, IDC_PARAM_R, "1000.5", "Please enter a number between 0 and 1000."},
        {2, IDC_PARAM_R2, "-0.1", "Please enter a number between 0 and 1000."},
        {2, IDC_PARAM_R2, "0", nullptr},
        {0, IDC_PARAM_R3, "1e4", "Please enter a number between 0 and 1000."},
        {3, IDC_PARAM_R3, "two", "Please enter a number."},
        {3, IDC_PARAM_R3, "", "Please enter a number."},
        {6, IDC_AMPLIFICATION, "-3", nullptr},
        {6, IDC_AMPLIFICATION, "1e300", nullptr},
        {6, IDC_AMPLIFICATION, "nan", "Please enter a number."},
        {5, IDC_AMPLIFICATION, "3x", "Please enter a number."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.edit) + " \"" + k.text + "\"");
        ScriptedShell shell;
        OperationSettings record = SampleRecord(k.operation, false);
        const int result = RunOnRecord(shell, record, [&](ModalDialog&, FakeControlSet& c) {
            c.SetText(k.edit, k.text);
            c.PressEnter();
            // A rejected value keeps the dialog open with the focus on the bad edit; Escape then
            // ends it, so the result is IDCANCEL.
            if (k.message != nullptr) {
                EXPECT_FALSE(c.Ended());
                EXPECT_EQ(c.Focus(), k.edit);
                c.PressEscape();
            }
        });
        if (k.message == nullptr) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(shell.Messages().empty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(shell.Messages().size(), 1u);
            EXPECT_EQ(shell.Messages()[0].text, k.message);
            EXPECT_EQ(shell.Messages()[0].icon, MessageIcon::Exclamation);
        }
    }
}

// A desktop program runs under the user's locale; a German one writes "1,5".
TEST(FourierOpsDlg, NumbersKeepTheirPointUnderACommaDecimalLocale) {
    CommaDecimalLocale comma;
    // If the comma locale could not be set, the test would prove nothing.
    ASSERT_TRUE(comma.Active());
    ScriptedShell shell;
    OperationSettings record = SampleRecord(4, false);
    const int result = RunOnRecord(shell, record, [](ModalDialog&, FakeControlSet& c) {
        // Shown with a point, not the locale's comma.
        EXPECT_EQ(c.GetText(IDC_PARAM_R), "1.5");
        EXPECT_EQ(c.GetText(IDC_PARAM_R2), "2.25");
        // 0.005 draws the range message, not the not-a-number message, so the point was read as a
        // decimal point.
        c.SetText(IDC_PARAM_E, "0.005");
        c.PressEnter();
        ASSERT_FALSE(c.Ended());
        c.SetText(IDC_PARAM_E, "0.75");
        c.PressEnter();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Please enter a number between 0.01 and 100000000."});
    EXPECT_EQ(record.dParamR, 1.5);
    EXPECT_EQ(record.dParamR2, 2.25);
    EXPECT_EQ(record.dParamE, 0.75);
}

TEST(FourierOpsDlg, TheFirstBadEditInExchangeOrderTakesTheFocus) {
    // Pairs of bad edits: whichever comes first in the exchange is reported.
    for (std::size_t first = 0; first < std::size(kParamEdits); ++first) {
        // Ten pairs of distinct edits, each checked in a run of its own.
        for (std::size_t second = first + 1; second < std::size(kParamEdits); ++second) {
            SCOPED_TRACE(std::to_string(kParamEdits[first].id) + " before " + std::to_string(kParamEdits[second].id));
            ScriptedShell shell;
            // Operation 0 leaves every edit disabled; they are validated anyway.
            OperationSettings record = SampleRecord(0, false);
            RunOnRecord(shell, record, [&](ModalDialog&, FakeControlSet& c) {
                // The later edit is set first, so typing order cannot decide which one is
                // reported.
                c.SetText(kParamEdits[second].id, "?");
                c.SetText(kParamEdits[first].id, "?");
                c.PressEnter();
                EXPECT_EQ(c.Focus(), kParamEdits[first].id);
                c.PressEscape();
            });
            // Validation stops at the first failure, so there is only one message.
            EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Please enter a number."});
        }
    }
}

TEST(FourierOpsDlg, AFailedExchangeOnARadioClickKeepsThePreviousEnabling) {
    ScriptedShell shell;
    OperationSettings record = SampleRecord(1, false);
    // Declared outside the script, so the script can read m_nOperation while the dialog is open.
    CFourierOpsDlg dialog;
    shell.AnswerDialog([&](ModalDialog&, FakeControlSet& c) {
        // 5000 is outside R's range of 0..1000, so the exchange run by the radio click fails.
        c.Type(IDC_PARAM_R, "5000");
        c.Click(IDC_OP_E);
        // The enabling stays as for operation 1, and the focus goes to R.
        EXPECT_EQ(EnabledEdits(c), std::vector<int>{IDC_PARAM_R});
        EXPECT_EQ(c.Focus(), IDC_PARAM_R);
        EXPECT_EQ(dialog.m_nOperation, 4);  // exchanged before the failing edit
        c.Type(IDC_PARAM_R, "500");
        // With R valid, the same click now exchanges fully and enables E.
        c.Click(IDC_OP_E);
        EXPECT_EQ(EnabledEdits(c), std::vector<int>{IDC_PARAM_E});
        c.PressEnter();
    });
    dialog.LoadOperation(record);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.StoreOperation(record);
    // Both the operation and the corrected R are stored; the one message came from the failed
    // click.
    EXPECT_EQ(record.nOperation, 4);
    EXPECT_EQ(record.dParamR, 500);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Please enter a number between 0 and 1000."});
}
