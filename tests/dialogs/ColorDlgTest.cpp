/*
 * Drives the colour dialog through a scripted shell against a document that keeps a copy of the
 * settings at each colour operation it runs. Before each test the fixture opens a main window that
 * holds that document, so an apply finds it as the active document. Run loads a start record into
 * the dialog, installs a script and shows the dialog modally. The tests check the values the edits
 * and trackbars show, trackbar clamping, the change report of StoreSettings, which applies run the
 * operation, the message for a non-number, and the message for each missing link between main
 * window and document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/ColorDlg.h"
#include "dialogs/ColorOwner.h"
#include "platform/Document.h"
#include "support/ScriptedShell.h"

namespace {

// A document that holds colour settings and counts the colour operations run on it.
class ColorDocument final : public CDocument, public ColorOwner {
public:
    // Both file hooks just fail; only the two colour hooks matter to these tests.
    bool OnOpenDocument(const std::string&) override { return false; }
    bool OnSaveDocument(const std::string&) override { return false; }
    ColorSettings& CurrentColorSettings() override { return settings; }
    // Each call appends a snapshot, so runs.size() counts operations and a later change to
    // settings leaves earlier entries as they were.
    void RunColorOperation() override { runs.push_back(settings); }

    ColorSettings settings;
    std::vector<ColorSettings> runs;  // the settings each run saw
};

// Ten values that all differ from the defaults and from one another.
ColorSettings Distinct() {
    // In the field order of kFields, which the first test checks against the controls: for example
    // the last value, 60, is nResultPercent, and the result trackbar shows it as 40.
    return {-7, 80, 12, 130, -30, 95, 25, 150, 70, 60};
}

// The ten fields, to change one at a time.
constexpr int ColorSettings::*kFields[] = {
    &ColorSettings::nAverageBlue, &ColorSettings::nVariationBlue, &ColorSettings::nAverageGreen,
    &ColorSettings::nVariationGreen, &ColorSettings::nAverageRed, &ColorSettings::nVariationRed,
    &ColorSettings::nLight, &ColorSettings::nContrast, &ColorSettings::nGamma, &ColorSettings::nResultPercent,
};

class ColorDlgTest : public ::testing::Test {
protected:
    // One child entry for the document, so an apply can reach it; the last test builds its own
    // shells to take links away.
    ColorDlgTest() { shell.OpenMainWindow({{&document}}); }

    // Shows the dialog loaded from `start`; `script` acts, then Escape closes it if still open.
    int Run(const ColorSettings& start, const std::function<void(FakeControlSet&)>& script) {
        // The first test expects the controls to show exactly what is loaded here.
        dialog.LoadSettings(start);
        // The lambda captures script by reference, which holds because DoModal runs and returns
        // inside this call. Escape is pressed only if the script left the dialog open, since the
        // shell treats a dialog left open as a failure.
        shell.AnswerDialog([&script](ModalDialog&, FakeControlSet& c) {
            script(c);
            if (!c.Ended()) {
                c.PressEscape();
            }
        });
        return dialog.DoModal();
    }

    ScriptedShell shell;
    ColorDocument document;
    CColorDlg dialog;
};

}  // namespace

TEST_F(ColorDlgTest, LoadsTheTenValuesIntoTheControlsAndStoresThemBack) {
    // The document already holds these values, so the applies made when the trackbars first paint
    // find nothing to change.
    document.settings = Distinct();
    Run(Distinct(), [](FakeControlSet& c) {
        const struct {
            int id;
            const char* text;
        } edits[] = {{IDC_AVERAGE_BLUE, "-7"},    {IDC_VARIATION_BLUE, "80"}, {IDC_AVERAGE_GREEN, "12"},
                     {IDC_VARIATION_GREEN, "130"}, {IDC_AVERAGE_RED, "-30"},  {IDC_VARIATION_RED, "95"}};
        for (const auto& e : edits) {
            EXPECT_EQ(c.GetText(e.id), e.text) << e.id;
        }
        EXPECT_EQ(c.GetSliderPosition(IDC_SLIDER_LIGHT), 25);
        EXPECT_EQ(c.GetSliderPosition(IDC_SLIDER_CONTRAST), 150);
        EXPECT_EQ(c.GetSliderPosition(IDC_SLIDER_GAMMA), 70);
        EXPECT_EQ(c.GetSliderPosition(IDC_SLIDER_RESULT), 40);  // 100 − the Result's share
    });
    ColorSettings stored;
    // StoreSettings copies the dialog's values into the record and reports whether any differed:
    // true against a default record, then false because the record now matches.
    EXPECT_TRUE(dialog.StoreSettings(stored));
    EXPECT_EQ(stored, Distinct());
    EXPECT_FALSE(dialog.StoreSettings(stored));
    // The trackbars' first painting applied, found nothing to change, and ran nothing.
    EXPECT_TRUE(document.runs.empty());
    EXPECT_TRUE(dialog.m_bApplied);
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(ColorDlgTest, TrackbarsTakeTheirRangesAndStopAtTheEnds) {
    // Start from defaults; each slider is pushed 50 past each end and must stop at that end.
    Run(ColorSettings{}, [](FakeControlSet& c) {
        const struct {
            int id, minimum, maximum;
        } sliders[] = {{IDC_SLIDER_LIGHT, -100, 100},
                       {IDC_SLIDER_CONTRAST, 0, 200},
                       {IDC_SLIDER_GAMMA, 0, 100},
                       {IDC_SLIDER_RESULT, 0, 100}};
        for (const auto& s : sliders) {
            c.MoveSlider(s.id, s.minimum - 50);
            EXPECT_EQ(c.GetSliderPosition(s.id), s.minimum) << s.id;
            c.MoveSlider(s.id, s.maximum + 50);
            EXPECT_EQ(c.GetSliderPosition(s.id), s.maximum) << s.id;
        }
    });
    // Every slider ended at its maximum, so the result trackbar at 100 gives nResultPercent 100 −
    // 100 = 0.
    EXPECT_EQ(document.settings.nLight, 100);
    EXPECT_EQ(document.settings.nContrast, 200);
    EXPECT_EQ(document.settings.nGamma, 100);
    EXPECT_EQ(document.settings.nResultPercent, 0);
}

TEST_F(ColorDlgTest, ChangeReportSeesEachOfTheTenFields) {
    // No window here: StoreSettings is used directly on the loaded values.
    dialog.LoadSettings(Distinct());
    for (auto field : kFields) {
        ColorSettings record = Distinct();
        // Bump one field through the member pointer; StoreSettings must report the change and
        // write the loaded value back.
        record.*field += 1;
        EXPECT_TRUE(dialog.StoreSettings(record));
        EXPECT_EQ(record, Distinct());
    }
}

TEST_F(ColorDlgTest, EveryMoveAppliesAndRunsTheColourOperationOnlyOnAChange) {
    Run(ColorSettings{}, [&](FakeControlSet& c) {
        // The first move changes nLight, so it makes runs[0].
        c.MoveSlider(IDC_SLIDER_LIGHT, 20);
        c.MoveSlider(IDC_SLIDER_LIGHT, 20);  // a repaint without a new position
        c.Type(IDC_AVERAGE_RED, "15");
        EXPECT_EQ(document.runs.size(), 1u);  // typing alone does not apply
        c.LeaveEdit(IDC_AVERAGE_RED);
        c.MoveSlider(IDC_SLIDER_RESULT, 100);
    });
    ASSERT_EQ(document.runs.size(), 3u);
    EXPECT_EQ(document.runs[0].nLight, 20);
    EXPECT_EQ(document.runs[1].nAverageRed, 15);
    // The result trackbar at 100 means a result share of 0.
    EXPECT_EQ(document.runs[2].nResultPercent, 0);
    // The view is repainted on every apply, changed or not: four trackbars painting, then four more.
    EXPECT_EQ(shell.UpdatedDocuments(), std::vector<const void*>(8, &document));
}

TEST_F(ColorDlgTest, TextThatIsNotANumberIsReportedAndTheApplyGoesOn) {
    Run(ColorSettings{}, [&](FakeControlSet& c) {
        c.MoveSlider(IDC_SLIDER_GAMMA, 30);
        c.Type(IDC_VARIATION_GREEN, "lots");
        // Typing alone does not apply; leaving the edit does, and the bad text raises the
        // exclamation message.
        c.LeaveEdit(IDC_VARIATION_GREEN);
        EXPECT_EQ(c.Focus(), IDC_VARIATION_GREEN);
    });
    ASSERT_EQ(shell.Messages().size(), 1u);
    EXPECT_EQ(shell.Messages()[0].icon, MessageIcon::Exclamation);
    // The rejected field keeps its default of 100, while the earlier gamma move still reached the
    // document.
    EXPECT_EQ(document.settings.nVariationGreen, 100);
    EXPECT_EQ(document.settings.nGamma, 30);
}

TEST_F(ColorDlgTest, SetOriginalAppliesTheNeutralValues) {
    // Start away from the neutral values, so clicking Set Original is a change and runs the
    // operation once.
    document.settings = Distinct();
    Run(Distinct(), [&](FakeControlSet& c) {
        c.Click(IDC_SET_ORIGINAL);
        EXPECT_EQ(c.GetText(IDC_AVERAGE_GREEN), "0");
        EXPECT_EQ(c.GetText(IDC_VARIATION_RED), "100");
        EXPECT_EQ(c.GetSliderPosition(IDC_SLIDER_RESULT), 0);
        EXPECT_EQ(c.GetSliderPosition(IDC_SLIDER_GAMMA), 50);
    });
    // The values Set Original shows equal a default-constructed ColorSettings, and so does the
    // single run.
    EXPECT_EQ(document.settings, ColorSettings{});
    ASSERT_EQ(document.runs.size(), 1u);
    EXPECT_EQ(document.runs[0], ColorSettings{});
}

TEST_F(ColorDlgTest, ApplyWithoutAnActiveDocumentSaysWhichLinkIsMissing) {
    // The exact texts, trailing spaces included, are compared. Each case opens one more link than
    // the one before: no window at all, a main window with no children, a child for the document
    // with its flag false, and a child with no document.
    const struct {
        const char* message;
        std::function<void(ScriptedShell&, CDocument*)> windows;
    } cases[] = {
        {"Sorry Null, No Main Window ", [](ScriptedShell&, CDocument*) {}},
        {"Sorry Null, No Child Window ", [](ScriptedShell& s, CDocument*) { s.OpenMainWindow({}); }},
        {"Sorry Null, No View Window ", [](ScriptedShell& s, CDocument* d) { s.OpenMainWindow({{d, false}}); }},
        {"Sorry Null, No Doc", [](ScriptedShell& s, CDocument*) { s.OpenMainWindow({{nullptr}}); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message);
        // A fresh shell, document and dialog for each case, apart from the fixture's open window.
        ScriptedShell alone;
        ColorDocument untouched;
        k.windows(alone, &untouched);
        CColorDlg lonely;
        alone.AnswerDialog([](ModalDialog&, FakeControlSet& c) {
            c.MoveSlider(IDC_SLIDER_LIGHT, 40);
            c.PressEnter();
        });
        // Enter still closes with IDOK; the failed applies only raise messages.
        EXPECT_EQ(lonely.DoModal(), IDOK);
        // Once for each trackbar painting, once for the move.
        EXPECT_EQ(alone.Texts(), std::vector<std::string>(5, k.message));
        // No apply got through, and the document neither changed nor ran.
        EXPECT_FALSE(lonely.m_bApplied);
        EXPECT_EQ(untouched.settings, ColorSettings{});
        EXPECT_TRUE(untouched.runs.empty());
    }
}
