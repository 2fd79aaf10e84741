/*
 * Tests the shared dialog machinery on a small workbench dialog whose template is parsed from
 * text: data exchange and validation, list search, trackbar clamping and control events, the
 * number parsers and formatter, and the rules of the scripted shell and fake controls. The
 * workbench binds a list and a trackbar, exchanges a name limited to five characters and a count
 * in −320..319, and logs each control event; an edit change in control 10 makes 14 the default
 * button. On OK, validation stops at the first failing control in exchange order, and that control
 * takes the focus.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogs/Controls.h"
#include "dialogs/DataExchange.h"
#include "dialogs/Dialog.h"
#include "dialogs/FrequencyDlg.h"
#include "support/FakeControlSet.h"
#include "support/ScriptedShell.h"

namespace {

// A dialog with the controls the colour and queue dialogs need: a limited
// text, an integer, a list, a trackbar and a button that changes the default.
const DialogTemplate& WorkbenchTemplate() {
    // Parsed once on first use and kept; at(0) throws if the text yields no dialog. Ids 10 and 11
    // are edits, 12 a notifying list, 13 a trackbar, 14 a plain button, and 1 and 2 are OK and
    // Cancel.
    static const DialogTemplates t = ParseDialogTemplates(
        "dialog 900 100 100 \"Workbench\"\n"
        "control 10 edit 0 0 10 10 \"\"\n"
        "control 11 edit 0 0 10 10 \"\"\n"
        "control 12 listbox 0 0 10 10 \"\" notify\n"
        "control 13 trackbar 0 0 10 10 \"\"\n"
        "control 14 button 0 0 10 10 \"New\"\n"
        "control 1 defbutton 0 0 10 10 \"OK\"\n"
        "control 2 button 0 0 10 10 \"Cancel\"\n");
    return t.dialogs.at(0);
}

class Workbench : public CDialog {
public:
    Workbench() : CDialog(900) {}

    std::string m_strName = "ab";
    int m_nCount = 3;
    CListBox m_list;
    CSliderCtrl m_slider;
    std::vector<std::pair<int, ControlEvent>> m_events;

protected:
    // Order matters: a failing check ends the exchange, so the name (10) is checked before the
    // count (11), as the last validation case expects.
    void DoDataExchange(CDataExchange& dx) override {
        DDX_Control(dx, 12, m_list);
        DDX_Control(dx, 13, m_slider);
        DDX_Text(dx, 10, m_strName);
        // Besides checking on OK, the limit reaches the edit, where TextLimit(10) reads 5.
        DDV_MaxChars(dx, m_strName, 5);
        DDX_Text(dx, 11, m_nCount);
        DDV_MinMaxInt(dx, m_nCount, -320, 319);
    }
    bool OnInitDialog() override {
        // The base runs first; the range is then set before the position, so 20 lies inside it.
        CDialog::OnInitDialog();
        m_slider.SetRange(-100, 100);
        m_slider.SetPos(20);
        for (const char* line : {"ab", "CD", "ef"}) {
            m_list.AddString(line);
        }
        return true;
    }
    void OnControlEvent(int id, ControlEvent event) override {
        m_events.emplace_back(id, event);
        if (id == 10 && event == ControlEvent::EditChanged) {
            BoundControls()->SetDefaultButton(14);
        }
    }
};

}  // namespace

TEST(DialogMechanism, EditsListsSlidersAndDefaultButton) {
    Workbench dialog;
    FakeControlSet c(WorkbenchTemplate());
    c.Bind(&dialog);
    dialog.Begin(c);
    EXPECT_EQ(c.GetText(10), "ab");
    EXPECT_EQ(c.TextLimit(10), 5);
    EXPECT_EQ(c.GetText(11), "3");
    EXPECT_EQ(dialog.m_slider.GetPos(), 20);
    EXPECT_EQ(dialog.m_list.FindStringExact(-1, "cd"), 1);
    EXPECT_EQ(dialog.m_list.FindStringExact(1, "AB"), 0);  // wraps round
    EXPECT_EQ(dialog.m_list.FindStringExact(-1, "c"), -1);

    c.Type(10, "abcdefg");  // a sixth character cannot be typed
    EXPECT_EQ(c.GetText(10), "abcde");
    // The edit change event made 14 the default button.
    EXPECT_EQ(c.DefaultButton(), 14);
    // 500 is past the range set in OnInitDialog, so the position stops at 100.
    c.MoveSlider(13, 500);
    EXPECT_EQ(dialog.m_slider.GetPos(), 100);
    c.DoubleClickLine(12, 2);
    EXPECT_EQ(dialog.m_list.GetCurSel(), 2);
    // One EditChanged for the whole typed string; a double click reports a selection change before
    // the double click.
    EXPECT_EQ(dialog.m_events,
              (std::vector<std::pair<int, ControlEvent>>{{10, ControlEvent::EditChanged},
                                                         {13, ControlEvent::SliderMoved},
                                                         {12, ControlEvent::SelectionChanged},
                                                         {12, ControlEvent::DoubleClicked}}));
    dialog.Finish();
    EXPECT_EQ(dialog.m_list.GetCount(), 0);  // no window, no lines
}

TEST(DialogMechanism, ValidationMessagesFocusAndMembers) {
    struct Case {
        const char* name;
        const char* count;
        const char* message;  // null: OK ends the dialog
    };
    // The name limit is 5 and the count range is −320..319: 319 is the largest count accepted,
    // −321 lies below the range, and 1.5 is not an integer.
    const Case cases[] = {
        {"abcde", "319", nullptr},
        {"abcdef", "0", "Please enter no more than 5 characters."},
        {"ab", "-321", "Please enter an integer between -320 and 319."},
        {"ab", "1.5", "Please enter an integer."},
        {"abcdef", "x", "Please enter no more than 5 characters."},  // the first control wins
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " " + k.count);
        // A shell for each case, so Texts holds only this case's message.
        ScriptedShell shell;
        Workbench dialog;
        FakeControlSet c(WorkbenchTemplate());
        c.Bind(&dialog);
        dialog.Begin(c);
        c.SetText(10, k.name);
        c.SetText(11, k.count);
        c.Click(IDOK);
        EXPECT_EQ(c.Ended(), k.message == nullptr);
        if (k.message != nullptr) {
            EXPECT_EQ(shell.Texts(), std::vector<std::string>{k.message});
            // The focus goes to the control whose check failed: 10 for the length message, 11 for
            // the count.
            EXPECT_EQ(c.Focus(), std::string(k.message).find("characters") != std::string::npos ? 10 : 11);
        } else {
            EXPECT_EQ(c.Result(), IDOK);
            EXPECT_EQ(dialog.m_strName, "abcde");
            EXPECT_EQ(dialog.m_nCount, 319);
        }
    }
}

TEST(DialogMechanism, NumbersAsEditsReadAndWriteThem) {
    // Integers allow surrounding spaces and one sign. 2147483648 is one past the int maximum and
    // fails, as do exponents, empty text, a space after the sign, two signs and hex.
    const std::pair<const char*, std::optional<int>> ints[] = {
        {"42", 42}, {" -7 ", -7}, {"+3", 3}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"1e3", std::nullopt}, {"", std::nullopt}, {"- 1", std::nullopt},
        {"+-1", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& [text, value] : ints) {
        EXPECT_EQ(ParseDialogInt(text), value) << text;
    }
    // Doubles take decimal and exponent forms but reject infinity, NaN, overflow such as 1e999, a
    // decimal comma and hex floats.
    const std::pair<const char*, std::optional<double>> doubles[] = {
        {"0.01", 0.01}, {" 1e8 ", 1e8}, {"-3", -3.0}, {"+.5", 0.5}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e999", std::nullopt}, {"1,5", std::nullopt}, {"0x1p3", std::nullopt},
    };
    for (const auto& [text, value] : doubles) {
        EXPECT_EQ(ParseDialogDouble(text), value) << text;
    }
    // Formatting keeps enough digits that parsing gives back the same double, even for the fifteen
    // significant digits of the last value.
    for (double value : {2.0, 0.1, 100000000.0, -1.25, 0.123456789012345}) {
        EXPECT_EQ(ParseDialogDouble(FormatDialogDouble(value)), value) << value;
    }
    // No exponent notation, so range messages show 100000000 in full.
    EXPECT_EQ(FormatDialogDouble(100000000.0), "100000000");
    EXPECT_EQ(FormatDialogDouble(0.01), "0.01");
}

TEST(DialogMechanism, ScriptedShellInsistsOnAScriptAndAnEnd) {
    ScriptedShell shell;
    CFrequencyDlg unscripted;
    int result = 0;
    // With no script, the shell records a nonfatal failure naming the unscripted dialog and
    // returns IDCANCEL.
    EXPECT_NONFATAL_FAILURE(result = unscripted.DoModal(), "unscripted dialog");
    EXPECT_EQ(result, IDCANCEL);

    // This script types but never ends the dialog, so the shell reports it as left open and
    // cancels it.
    shell.AnswerDialog([](ModalDialog&, FakeControlSet& c) { c.Type(IDC_FREQ_X, "1"); });
    CFrequencyDlg leftOpen;
    EXPECT_NONFATAL_FAILURE(result = leftOpen.DoModal(), "left open");
    EXPECT_EQ(result, IDCANCEL);
    // Both dialogs are logged as shown, the unscripted one included.
    EXPECT_EQ(shell.DialogsShown(), (std::vector<int>{IDD_FREQUENCY, IDD_FREQUENCY}));
}

// A dialog that treats a control as another kind than its template gives it
// would not work in a window: the fake controls refuse such a use.
TEST(DialogMechanism, ControlsAreUsedOnlyAsTheKindTheirTemplateGives) {
    FakeControlSet c(WorkbenchTemplate());
    // Each misuse fails naming the kind it asked for; the same calls on controls of the right kind
    // then succeed.
    EXPECT_NONFATAL_FAILURE(c.SetChecked(10, true), "used as a radio button");
    EXPECT_NONFATAL_FAILURE(c.AddLine(11, "x"), "used as a list box");
    EXPECT_NONFATAL_FAILURE(c.Type(12, "x"), "used as an edit");
    EXPECT_NONFATAL_FAILURE(c.SetSliderPosition(12, 3), "used as a trackbar");
    EXPECT_NONFATAL_FAILURE(c.SetDefaultButton(10), "used as a push button");
    c.Type(10, "abc");
    c.AddLine(12, "x");
    c.SetSliderPosition(13, 5);
    c.SetDefaultButton(14);
    EXPECT_EQ(c.GetText(10), "abc");
    EXPECT_EQ(c.Lines(12), std::vector<std::string>{"x"});
    EXPECT_EQ(c.GetSliderPosition(13), 5);
    EXPECT_EQ(c.DefaultButton(), 14);
}

TEST(DialogMechanism, WithoutAShellThatCanAnswerADialogIsCancelled) {
    CFrequencyDlg dialog;
    // No ScriptedShell exists in this test, and the dialog is expected to cancel whatever its
    // fields hold.
    dialog.m_sizeLimit = {4, 4};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
