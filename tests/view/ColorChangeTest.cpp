/*
 * Tests the Color Change dialog run from the view. ChangeColors scripts the user's actions through
 * the shell, and OnColorChange then shows the dialog and returns the repaint. The checks follow
 * the document's current and undo colour settings and the Result pixels. Shifted predicts those
 * pixels by moving every byte by a grey offset. In these cases one light step is 2.55 grey levels,
 * so light 20 gives 51 and −30 gives −76.5. Undo Color brings back one earlier set of settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dialogs/ColorDlg.h"
#include "view/ViewFixture.h"

namespace {

// Every byte moved by `offset` grey levels, rounded and clamped as the program does.
std::vector<std::uint8_t> Shifted(std::vector<std::uint8_t> bytes, double offset) {
    for (std::uint8_t& b : bytes) {
        // The sum is a double, so fractional offsets such as 25.5 reach ClampToByte whole.
        b = ClampToByte(b + offset);
    }
    return bytes;
}

ColorSettings WithLight(int light) {
    ColorSettings s;
    s.nLight = light;
    return s;
}

}  // namespace

class ColorChange : public ViewTest {
protected:
    // Color Change with the user's actions in the dialog.
    Repaint ChangeColors(std::function<void(FakeControlSet&)> user) {
        // The answer is registered before OnColorChange, so the shell runs it when the modal
        // dialog opens.
        m_shell.AnswerDialog([user = std::move(user)](ModalDialog&, FakeControlSet& c) { user(c); });
        return m_view.OnColorChange();
    }
};

TEST_F(ColorChange, CancelWithoutTouchingKeepsBothRecordsAndStillRunsTheColourOperation) {
    // Settings the Result does not show yet: the run on Cancel makes it show them.
    m_doc->m_ColorSettings = WithLight(20);
    // Current and undo settings differ from what the Result shows, so the Result brightens by 51
    // only through the run that follows Cancel.
    m_doc->m_UndoColorSettings = WithLight(-10);
    const std::vector<std::uint8_t> original = Original();
    EXPECT_EQ(ChangeColors([](FakeControlSet& c) { c.PressEscape(); }), Repaint::Invalidate);
    EXPECT_EQ(m_doc->m_ColorSettings, WithLight(20));
    EXPECT_EQ(m_doc->m_UndoColorSettings, WithLight(-10));
    // After Cancel the Undo Color command reports itself unavailable, although the undo record
    // still holds light −10.
    EXPECT_FALSE(m_view.OnUpdateUndoColor());
    EXPECT_EQ(Result(), Shifted(original, 51.0));
}

TEST_F(ColorChange, CancelAfterMovesRestoresTheResult) {
    const std::vector<std::uint8_t> original = Original();
    ChangeColors([&](FakeControlSet& c) {
        c.MoveSlider(IDC_SLIDER_LIGHT, -30);
        EXPECT_EQ(Result(), Shifted(original, -76.5));  // live while the dialog is open
        c.PressEscape();
    });
    // Cancel puts back the default settings, so the live −76.5 shift is undone.
    EXPECT_EQ(m_doc->m_ColorSettings, ColorSettings{});
    EXPECT_EQ(Result(), original);
}

TEST_F(ColorChange, LightTwentyThenOkBrightensAndUndoColorRestores) {
    const std::vector<std::uint8_t> original = Original();
    ChangeColors([](FakeControlSet& c) {
        c.MoveSlider(IDC_SLIDER_LIGHT, 20);
        c.PressEnter();
    });
    EXPECT_EQ(m_doc->m_ColorSettings, WithLight(20));
    EXPECT_EQ(Result(), Shifted(original, 51.0));
    EXPECT_TRUE(m_view.OnUpdateUndoColor());

    // Undo swaps the default settings back in and darkens the Result to the Original.
    EXPECT_EQ(m_view.OnUndoColor(), Repaint::Invalidate);
    EXPECT_EQ(m_doc->m_ColorSettings, ColorSettings{});
    EXPECT_EQ(Result(), original);
    EXPECT_FALSE(m_view.OnUpdateUndoColor());

    // One level only: a second undo changes nothing.
    m_doc->m_UndoColorSettings = WithLight(50);
    // Even with an undo record planted, a second undo leaves the settings and the Result as they
    // are.
    m_view.OnUndoColor();
    EXPECT_EQ(m_doc->m_ColorSettings, ColorSettings{});
    EXPECT_EQ(Result(), original);
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(ColorChange, BlendAtTheBottomShowsTheOriginalWithTheOtherSettings) {
    // Operation 3 runs first, so the Result differs from the Original and the blend has two
    // pictures to mix.
    m_doc->m_OpSettings.nOperation = 3;
    m_doc->RunOperation(RUN_STORED);
    const std::vector<std::uint8_t> original = Original();
    ASSERT_NE(Result(), original);
    ChangeColors([](FakeControlSet& c) {
        c.MoveSlider(IDC_SLIDER_LIGHT, 10);
        c.MoveSlider(IDC_SLIDER_RESULT, 100);
        c.PressEnter();
    });
    // Moving the result slider to 100 stores 0 percent of the computed picture. The Result is then
    // the Original brightened by 10 steps, 25.5 levels.
    EXPECT_EQ(m_doc->m_ColorSettings.nResultPercent, 0);
    EXPECT_EQ(Result(), Shifted(original, 25.5));

    // A Fourier operation takes the blend back to the computed picture; the light stays.
    m_doc->RunOperation(RUN_STORED);
    EXPECT_EQ(m_doc->m_ColorSettings.nResultPercent, 100);
    EXPECT_EQ(m_doc->m_ColorSettings.nLight, 10);
}

TEST_F(ColorChange, SetOriginalThenOkMakesTheNeutralValuesCurrentAndTheOldOnesUndoable) {
    const std::vector<std::uint8_t> original = Original();
    m_doc->m_ColorSettings = WithLight(-20);
    m_doc->m_ColorSettings.nGamma = 70;
    const ColorSettings earlier = m_doc->m_ColorSettings;
    // RUN_COLOR applies light −20 and gamma 70 before the dialog opens, so the Result differs from
    // the Original.
    m_doc->RunOperation(RUN_COLOR);
    ASSERT_NE(Result(), original);
    ChangeColors([](FakeControlSet& c) {
        c.Click(IDC_SET_ORIGINAL);
        c.PressEnter();
    });
    // Set Original followed by OK makes the defaults current and moves the earlier settings into
    // the undo record.
    EXPECT_EQ(m_doc->m_ColorSettings, ColorSettings{});
    EXPECT_EQ(m_doc->m_UndoColorSettings, earlier);
    EXPECT_EQ(Result(), original);
    m_view.OnUndoColor();
    EXPECT_EQ(m_doc->m_ColorSettings, earlier);
}

TEST_F(ColorChange, OkRightAfterTypingShowsTheTypedValue) {
    const std::vector<std::uint8_t> original = Original();
    ChangeColors([](FakeControlSet& c) {
        // Enter presses OK without the edit losing the focus first.
        c.Type(IDC_AVERAGE_BLUE, "10");
        c.PressEnter();
    });
    EXPECT_EQ(m_doc->m_ColorSettings.nAverageBlue, 10);
    std::vector<std::uint8_t> expected = original;
    for (std::size_t i = 0; i < expected.size(); i += 3) {  // 64 pixels a row: no padding
        // Only every third byte moves, the blue one in the stored blue-green-red order, by 10
        // steps or 25.5 levels.
        expected[i] = ClampToByte(expected[i] + 25.5);
    }
    EXPECT_EQ(Result(), expected);
}
