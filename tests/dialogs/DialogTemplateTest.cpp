/*
 * Checks the dialog templates. Every dialog of the program must parse, be present and be laid out
 * with each control inside the dialog, no two controls overlapping unless a group box holds the
 * other whole, and exactly one default button. The radio groups of the templates must match the
 * radio lists that the dialog code numbers. The text parser is tested on escapes, styles, radio
 * groups and comments, and it must reject malformed lines with an error naming the line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DialogTemplate.h"
#include "dialogs/FourierOpsDlg.h"
#include "dialogs/QueueDlg.h"
#include "dialogs/ResourceIds.h"
#include "support/FakeControlSet.h"

namespace {

bool Inside(const ControlTemplate& inner, const ControlTemplate& outer) {
    // Edges are inclusive: a control may end exactly on the outer edge.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
    // Strict comparisons, so controls that only touch, say one at x 0 with width 60 and another at
    // x 60, do not overlap.
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// What is wrong with a dialog's layout: a control reaching out of the dialog,
// two controls on top of each other (a group box may only hold controls
// whole), or not exactly one default button. Empty when nothing is.
std::vector<std::string> LayoutFaults(const DialogTemplate& dialog) {
    std::vector<std::string> faults;
    // Controls without an id are named by their quoted text.
    const auto name = [](const ControlTemplate& c) {
        return c.id == kNoControlId ? "\"" + c.text + "\"" : std::to_string(c.id);
    };
    // Only the size is set; this is the rectangle every control must fit in.
    ControlTemplate client;
    client.cx = dialog.cx;
    client.cy = dialog.cy;
    int defaultButtons = 0;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& a = dialog.controls[i];
        defaultButtons += a.kind == ControlKind::DefPushButton;
        if (!Inside(a, client)) {
            faults.push_back(name(a) + " reaches out of the dialog");
        }
        // Each pair once, with j after i, so each overlap is reported once in i-then-j order.
        for (std::size_t j = i + 1; j < dialog.controls.size(); ++j) {
            const ControlTemplate& b = dialog.controls[j];
            // A group box excuses an overlap only if it holds the other control whole.
            const bool framed = (a.kind == ControlKind::GroupBox && Inside(b, a)) ||
                                (b.kind == ControlKind::GroupBox && Inside(a, b));
            if (Overlap(a, b) && !framed) {
                faults.push_back(name(a) + " overlaps " + name(b));
            }
        }
    }
    if (defaultButtons != 1) {
        faults.push_back(std::to_string(defaultButtons) + " default buttons");
    }
    return faults;
}

}  // namespace

TEST(DialogTemplates, EveryDialogOfTheProgramIsLaidOutWithoutOverlaps) {
    const DialogTemplates& templates = ProjectDialogTemplates();
    // A parse error leaves nothing to check, so the test stops.
    ASSERT_TRUE(templates.error.empty()) << templates.error;
    for (int id : {IDD_FOURIER_OPS, IDD_FREQUENCY, IDD_SIZES, IDD_QUEUE, IDD_COLOR}) {
        EXPECT_NE(templates.Find(id), nullptr) << "no template for dialog " << id;
    }
    for (const DialogTemplate& dialog : templates.dialogs) {
        EXPECT_EQ(LayoutFaults(dialog), std::vector<std::string>{}) << "dialog " << dialog.id;
    }
    // The check itself finds each fault.
    const DialogTemplates bad = ParseDialogTemplates(
        "dialog 1 100 50 \"Bad\"\n"
        "control - groupbox 0 0 60 40 \"Frame\"\n"
        "control 2 edit 50 10 20 10 \"\"\n"
        "control 3 edit 90 10 20 10 \"\"\n"
        "control 4 static 5 5 20 10 \"\"\n"
        "control 5 static 10 10 20 10 \"\"\n");
    // The frame spans x 0..60 and control 2 spans 50..70, so they overlap without 2 being framed.
    // Control 3 ends at 110, past the width of 100. Controls 4 and 5 lie inside the frame but
    // overlap each other, and there is no defbutton.
    ASSERT_TRUE(bad.error.empty()) << bad.error;
    EXPECT_EQ(LayoutFaults(bad.dialogs.at(0)),
              (std::vector<std::string>{"\"Frame\" overlaps 2", "3 reaches out of the dialog", "4 overlaps 5",
                                        "0 default buttons"}));
}

// The exchange numbers radio buttons in the order the code lists them; the
// window groups them by the template. Both must agree.
TEST(DialogTemplates, RadioGroupsAreTheOnesTheExchangeNumbers) {
    const DialogTemplates& templates = ProjectDialogTemplates();
    const DialogTemplate* ops = templates.Find(IDD_FOURIER_OPS);
    const DialogTemplate* queue = templates.Find(IDD_QUEUE);
    ASSERT_TRUE(ops != nullptr && queue != nullptr);
    // Every radio of the list must report the whole list in the code's order, so the group starts
    // at the first radio and ends after the last.
    for (int radio : kOperationRadios) {
        EXPECT_EQ(ops->RadioGroup(radio), std::vector<int>(kOperationRadios.begin(), kOperationRadios.end()));
    }
    for (int radio : kFormatRadios) {
        EXPECT_EQ(queue->RadioGroup(radio), std::vector<int>(kFormatRadios.begin(), kFormatRadios.end()));
    }
}

TEST(DialogTemplates, ParserReadsEscapesGroupsAndComments) {
    // A line starting with # is a comment and CRLF endings are read. The escapes are a backslash
    // before a quote, before a backslash, and before n.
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
    // The group flag starts a run, so 2 joins 1 and 3 starts anew; with the static between them, 4
    // is not in 3's group.
    EXPECT_EQ(d.RadioGroup(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(d.RadioGroup(3), std::vector<int>{3});
    EXPECT_EQ(d.RadioGroup(4), std::vector<int>{4});
    // An id that is not in the dialog gives an empty group.
    EXPECT_TRUE(d.RadioGroup(99).empty());
}

TEST(DialogTemplates, ParserRejectsMalformedLinesNamingTheLine) {
    const std::string head = "dialog 1 10 10 \"d\"\n";
    // In order: an unclosed quote, an unknown escape, too few fields, a non-number, a negative
    // size, a negative id, an unknown kind, an unquoted caption, a quoted style, a repeated
    // control id, a repeated dialog id, a zero-width dialog and an unknown keyword.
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
    // A control before any dialog is an error, and a missing file is reported through error.
    EXPECT_FALSE(ParseDialogTemplates("control 1 edit 0 0 1 1 \"\"\n").error.empty());
    EXPECT_FALSE(LoadDialogTemplates("no-such-file.dlg").error.empty());
}
