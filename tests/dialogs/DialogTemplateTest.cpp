#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/ColorDlg.h"
#include "dialogs/DialogTemplate.h"
#include "dialogs/FourierOpsDlg.h"
#include "dialogs/QueueDlg.h"
#include "dialogs/ResourceIds.h"
#include "support/FakeControlSet.h"

TEST(DialogTemplates, CaptionsAndSizesOfTheProgramsDialogs) {
    struct Expected {
        int id;
        const char* caption;
        int cx, cy;
    };
    const Expected dialogs[] = {
        {IDD_FOURIER_OPS, "Fourier Operations", 186, 198},
        {IDD_FREQUENCY, "Dialog Number", 186, 76},
        {IDD_SIZES, "Dialog Sizes New Picture", 186, 146},
        {IDD_QUEUE, "Dialog Fourier Queue", 252, 109},
        {IDD_COLOR, "Dialog Color", 340, 210},
    };
    const DialogTemplates& templates = ProjectDialogTemplates();
    for (const Expected& e : dialogs) {
        SCOPED_TRACE(e.id);
        const DialogTemplate* t = templates.Find(e.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->caption, e.caption);
        EXPECT_EQ(t->cx, e.cx);
        EXPECT_EQ(t->cy, e.cy);
    }
}

TEST(DialogTemplates, ControlsTheDialogsTalkTo) {
    struct Expected {
        int dialog;
        int control;
        ControlKind kind;
        const char* text;
    };
    const Expected controls[] = {
        {IDD_FOURIER_OPS, IDC_OP_FOURIER, ControlKind::RadioButton, "Fourier"},
        {IDD_FOURIER_OPS, IDC_OP_R, ControlKind::RadioButton, "1/R Distribution"},
        {IDD_FOURIER_OPS, IDC_OP_R2, ControlKind::RadioButton, "1/R²  Distribution"},
        {IDD_FOURIER_OPS, IDC_OP_R3, ControlKind::RadioButton, "1/R³  Distribution"},
        {IDD_FOURIER_OPS, IDC_OP_E, ControlKind::RadioButton, "1/e  Distribution"},
        {IDD_FOURIER_OPS, IDC_OP_CONSTANT, ControlKind::RadioButton, "Constant Distribution"},
        {IDD_FOURIER_OPS, IDC_OP_AMPLIFICATION, ControlKind::RadioButton, "(De) Amplification"},
        {IDD_FOURIER_OPS, IDC_PARAM_R, ControlKind::Edit, ""},
        {IDD_FOURIER_OPS, IDC_PARAM_R2, ControlKind::Edit, ""},
        {IDD_FOURIER_OPS, IDC_PARAM_R3, ControlKind::Edit, ""},
        {IDD_FOURIER_OPS, IDC_PARAM_E, ControlKind::Edit, ""},
        {IDD_FOURIER_OPS, IDC_AMPLIFICATION, ControlKind::Edit, ""},
        {IDD_FOURIER_OPS, IDC_PRESENT, ControlKind::Static, ""},
        {IDD_FOURIER_OPS, IDC_TIME_FOURIER, ControlKind::Static, ""},
        {IDD_FOURIER_OPS, IDC_TIME_R, ControlKind::Static, ""},
        {IDD_FOURIER_OPS, IDC_TIME_R2, ControlKind::Static, ""},
        {IDD_FOURIER_OPS, IDC_TIME_R3, ControlKind::Static, ""},
        {IDD_FOURIER_OPS, IDC_TIME_E, ControlKind::Static, ""},
        {IDD_FOURIER_OPS, IDC_TIME_CONSTANT, ControlKind::Static, ""},
        {IDD_FOURIER_OPS, IDC_TIME_AMPLIFICATION, ControlKind::Static, ""},
        {IDD_FOURIER_OPS, IDOK, ControlKind::DefPushButton, "Okay"},
        {IDD_FOURIER_OPS, IDCANCEL, ControlKind::PushButton, "Cancel"},
        {IDD_FREQUENCY, IDC_FREQ_X, ControlKind::Edit, ""},
        {IDD_FREQUENCY, IDC_FREQ_Y, ControlKind::Edit, ""},
        {IDD_FREQUENCY, IDOK, ControlKind::DefPushButton, "OK"},
        {IDD_FREQUENCY, IDCANCEL, ControlKind::PushButton, "Cancel"},
        {IDD_SIZES, IDC_SIZE_LIST, ControlKind::ListBox, ""},
        {IDD_SIZES, IDOK, ControlKind::DefPushButton, "OK"},
        {IDD_SIZES, IDCANCEL, ControlKind::PushButton, "Cancel"},
        {IDD_QUEUE, IDC_QUEUE_SUFFIX, ControlKind::Edit, ""},
        {IDD_QUEUE, IDC_QUEUE_NEW, ControlKind::PushButton, "New"},
        {IDD_QUEUE, IDC_QUEUE_MODIFY, ControlKind::PushButton, "Modify"},
        {IDD_QUEUE, IDC_QUEUE_DELETE, ControlKind::PushButton, "Delete"},
        {IDD_QUEUE, IDC_QUEUE_LIST, ControlKind::ListBox, ""},
        {IDD_QUEUE, IDOK, ControlKind::DefPushButton, "OK"},
        {IDD_QUEUE, IDC_QUEUE_HELP, ControlKind::PushButton, "Help"},
        {IDD_QUEUE, IDC_QUEUE_EXECUTE, ControlKind::PushButton, "Execute Queued Tasks "},
        {IDD_QUEUE, IDC_FORMAT_JPG, ControlKind::RadioButton, "Jpg"},
        {IDD_QUEUE, IDC_FORMAT_BMP, ControlKind::RadioButton, "Bmp"},
        {IDD_COLOR, IDC_AVERAGE_RED, ControlKind::Edit, ""},
        {IDD_COLOR, IDC_AVERAGE_GREEN, ControlKind::Edit, ""},
        {IDD_COLOR, IDC_AVERAGE_BLUE, ControlKind::Edit, ""},
        {IDD_COLOR, IDC_VARIATION_RED, ControlKind::Edit, ""},
        {IDD_COLOR, IDC_VARIATION_GREEN, ControlKind::Edit, ""},
        {IDD_COLOR, IDC_VARIATION_BLUE, ControlKind::Edit, ""},
        {IDD_COLOR, IDC_SLIDER_RESULT, ControlKind::Trackbar, ""},
        {IDD_COLOR, IDC_SLIDER_LIGHT, ControlKind::Trackbar, ""},
        {IDD_COLOR, IDC_SLIDER_CONTRAST, ControlKind::Trackbar, ""},
        {IDD_COLOR, IDC_SLIDER_GAMMA, ControlKind::Trackbar, ""},
        {IDD_COLOR, IDOK, ControlKind::DefPushButton, "OK"},
        {IDD_COLOR, IDCANCEL, ControlKind::PushButton, "Cancel"},
        {IDD_COLOR, IDC_SET_ORIGINAL, ControlKind::PushButton, "Set Original"},
    };
    const DialogTemplates& templates = ProjectDialogTemplates();
    for (const Expected& e : controls) {
        SCOPED_TRACE(std::to_string(e.dialog) + "/" + std::to_string(e.control));
        const DialogTemplate* dialog = templates.Find(e.dialog);
        ASSERT_NE(dialog, nullptr);
        const ControlTemplate* control = dialog->Find(e.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, e.kind);
        EXPECT_EQ(control->text, e.text);
    }
    const DialogTemplate* ops = templates.Find(IDD_FOURIER_OPS);
    ASSERT_NE(ops, nullptr);
    // The exchange's operation numbers are the buttons' order in the template.
    EXPECT_EQ(ops->RadioGroup(IDC_OP_CONSTANT), std::vector<int>(kOperationRadios.begin(), kOperationRadios.end()));
    EXPECT_TRUE(templates.Find(IDD_FREQUENCY)->Find(IDC_FREQ_X)->HasStyle("right"));
    const ControlTemplate* list = templates.Find(IDD_SIZES)->Find(IDC_SIZE_LIST);
    for (const char* style : {"vscroll", "border", "notify", "nointegralheight"}) {
        EXPECT_TRUE(list->HasStyle(style)) << style;
    }
    EXPECT_FALSE(list->HasStyle("sort"));
    const DialogTemplate* queue = templates.Find(IDD_QUEUE);
    // The format's number is the button's place in its group; Escape is the only way to cancel.
    EXPECT_EQ(queue->RadioGroup(IDC_FORMAT_BMP), std::vector<int>(kFormatRadios.begin(), kFormatRadios.end()));
    EXPECT_EQ(queue->Find(IDCANCEL), nullptr);
    EXPECT_TRUE(queue->Find(IDC_QUEUE_EXECUTE)->HasStyle("multiline"));
    for (const char* style : {"vscroll", "border", "notify", "nointegralheight"}) {
        EXPECT_TRUE(queue->Find(IDC_QUEUE_LIST)->HasStyle(style)) << style;
    }
    EXPECT_FALSE(queue->Find(IDC_QUEUE_LIST)->HasStyle("sort"));
    const DialogTemplate* color = templates.Find(IDD_COLOR);
    // The blend runs up and down; every trackbar shows its ticks on both sides.
    EXPECT_TRUE(color->Find(IDC_SLIDER_RESULT)->HasStyle("vertical"));
    EXPECT_FALSE(color->Find(IDC_SLIDER_LIGHT)->HasStyle("vertical"));
    for (int id : {IDC_SLIDER_RESULT, IDC_SLIDER_LIGHT, IDC_SLIDER_CONTRAST, IDC_SLIDER_GAMMA}) {
        EXPECT_TRUE(color->Find(id)->HasStyle("both")) << id;
    }
    EXPECT_EQ(templates.Find(IDD_SIZES)->controls.front().text,
              "This program can only handle  multiple of certain sizes,\nand this picture is does not fit.\n"
              "So it need to be reduced in size.\nHere are the sizes available.\nThe biggest area first.");
}

TEST(DialogTemplates, ParserReadsEscapesGroupsAndComments) {
    const DialogTemplates t = ParseDialogTemplates(
        "# two groups of radios\n"
        "dialog 7 100 50 \"Say \\\"hi\\\"\" sysmenu\r\n"
        "control 1 radio 0 0 10 10 \"a\\\\b\" group\n"
        "control 2 radio 0 0 10 10 \"\"\n"
        "control 3 radio 0 0 10 10 \"\" group\n"
        "control - static 0 0 10 10 \"x\\ny\"\n"
        "control 4 radio 0 0 10 10 \"\"\n");
    ASSERT_TRUE(t.error.empty()) << t.error;
    ASSERT_EQ(t.dialogs.size(), 1u);
    const DialogTemplate& d = t.dialogs[0];
    EXPECT_EQ(d.caption, "Say \"hi\"");
    EXPECT_EQ(d.styles, std::vector<std::string>{"sysmenu"});
    EXPECT_EQ(d.controls[0].text, "a\\b");
    EXPECT_EQ(d.controls[3].text, "x\ny");
    EXPECT_EQ(d.RadioGroup(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(d.RadioGroup(3), std::vector<int>{3});
    EXPECT_EQ(d.RadioGroup(4), std::vector<int>{4});
    EXPECT_TRUE(d.RadioGroup(99).empty());
}

TEST(DialogTemplates, ParserRejectsMalformedLinesNamingTheLine) {
    const std::string head = "dialog 1 10 10 \"d\"\n";
    const char* bad[] = {
        "control 5 edit 0 0 10 10 \"unclosed\n",
        "control 5 edit 0 0 10 10 \"bad \\t escape\"\n",
        "control 5 edit 0 0 10 \"\"\n",
        "control 5 edit 0 0 10 x \"\"\n",
        "control 5 edit 0 0 -1 10 \"\"\n",
        "control -5 edit 0 0 1 10 \"\"\n",
        "control 5 slider 0 0 10 10 \"\"\n",
        "control 5 edit 0 0 10 10 unquoted\n",
        "control 5 edit 0 0 10 10 \"\" \"style\"\n",
        "control 5 edit 0 0 10 10 \"\"\ncontrol 5 static 0 0 1 1 \"\"\n",
        "dialog 1 10 10 \"again\"\n",
        "dialog 2 0 10 \"empty\"\n",
        "menu 1\n",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        const DialogTemplates t = ParseDialogTemplates(head + line);
        EXPECT_TRUE(t.dialogs.empty());
        EXPECT_TRUE(t.error.starts_with("line 2") || t.error.starts_with("line 3")) << t.error;
    }
    EXPECT_FALSE(ParseDialogTemplates("control 1 edit 0 0 1 1 \"\"\n").error.empty());
    EXPECT_FALSE(LoadDialogTemplates("no-such-file.dlg").error.empty());
}
