/*
 * Tests the view's commands through DibViewLogic on the fixture's 64 × 48 document. It covers
 * magnification and its check mark, painting on screen and on paper with the status-bar size text,
 * key presses routed by OnChar, and the Fourier operations dialog. Each command's returned Repaint
 * says how much of the window must be redrawn. The scripted shell records dialogs, messages, the
 * active window and the wait-cursor depth for the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/ResourceIds.h"
#include "view/ViewFixture.h"

TEST_F(ViewTest, MagnificationCommandsMoveTheCheckMarkAndEraseTheWindow) {
    constexpr int kZooms[] = {ZOOM_FIT, ZOOM_100, ZOOM_200, ZOOM_400};
    // checked lists every magnification whose menu item is marked, so a one-entry list shows the
    // check mark sits on one item only.
    const auto checked = [&] {
        std::vector<int> marks;
        for (int zoom : kZooms) {
            if (m_view.IsZoomChecked(zoom)) {
                marks.push_back(zoom);
            }
        }
        return marks;
    };
    EXPECT_EQ(checked(), std::vector<int>{ZOOM_100});
    EXPECT_EQ(m_view.SetZoom(ZOOM_400), Repaint::Erase);
    EXPECT_EQ(checked(), std::vector<int>{ZOOM_400});
    // Next from 400 percent wraps to Fit, and Previous from Fit wraps back to 400 percent.
    EXPECT_EQ(m_view.OnNextMagn(), Repaint::Erase);
    EXPECT_EQ(checked(), std::vector<int>{ZOOM_FIT});
    EXPECT_EQ(m_view.OnPrevMagn(), Repaint::Erase);
    EXPECT_EQ(checked(), std::vector<int>{ZOOM_400});
    m_view.SetZoom(3);  // not a magnification: ignored
    EXPECT_EQ(checked(), std::vector<int>{ZOOM_400});
}

TEST_F(ViewTest, EveryPaintWritesThePictureSizeIntoTheStatusText) {
    StatusPaneText() = "before";
    m_view.SetZoom(ZOOM_200);
    // At 200 percent the 64 × 48 picture is drawn at 128 × 96 from its full source rectangle, and
    // the scroll range matches.
    const ViewPaint screen = m_view.PaintOnScreen({0, 0, 500, 400});
    EXPECT_EQ(StatusPaneText(), "Size :     X: 64     Y: 48");
    EXPECT_TRUE(screen.hasPicture);
    EXPECT_EQ(screen.scrollSize, (CSize{128, 96}));
    EXPECT_EQ(screen.destination, (CRect{0, 0, 128, 96}));
    EXPECT_EQ(screen.source, (CRect{0, 0, 64, 48}));

    StatusPaneText() = "before";
    // On a page of 4800 × 6600 at 600 dpi the wide picture fills the width: 4800 × 48 / 64 = 3600
    // high.
    const ViewPaint paper = m_view.PaintOnPaper({4800, 6600, 600, 600});
    EXPECT_EQ(StatusPaneText(), "Size :     X: 64     Y: 48");
    EXPECT_EQ(paper.destination, (CRect{0, 0, 4800, 3600}));
}

TEST_F(ViewTest, ADocumentWithoutResultPaintsOnlyGreyAndCannotCopy) {
    CDibDoc empty;
    DibViewLogic view(empty);
    const ViewPaint paint = view.PaintOnScreen({0, 0, 300, 300});
    EXPECT_FALSE(paint.hasPicture);
    // An empty document reports a 1 × 1 size in the status text.
    EXPECT_EQ(StatusPaneText(), "Size :     X: 1     Y: 1");
    EXPECT_FALSE(view.OnUpdateEditCopy());
    EXPECT_TRUE(view.CopyBytes().empty());
    // Copy stays available on the fixture's own view, so the disabled state comes from the empty
    // document alone.
    EXPECT_TRUE(m_view.OnUpdateEditCopy());
    // Work asked for by a key on an empty document says why nothing happened.
    EXPECT_EQ(view.OnChar('-'), Repaint::Erase);
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"the document holds no picture"});
}

TEST_F(ViewTest, KeysRunTheirOperations) {
    const std::vector<std::uint8_t> original = Original();
    m_doc->m_OpSettings.nOperation = 1;
    // Operation 1 makes the Result differ; '+' then shows the original and '-' shows the
    // difference.
    m_doc->RunOperation(RUN_STORED);
    ASSERT_NE(Result(), original);

    EXPECT_EQ(m_view.OnChar('+'), Repaint::Erase);
    EXPECT_EQ(Result(), original);
    EXPECT_EQ(m_view.OnChar('-'), Repaint::Erase);
    EXPECT_EQ(Result(), std::vector<std::uint8_t>(original.size(), 127));  // no difference, shown mid-grey

    // Escape closes the frequency dialog that '!' opens, so only which dialog was shown is
    // checked.
    m_shell.AnswerDialog([](ModalDialog&, FakeControlSet& c) { c.PressEscape(); });
    EXPECT_EQ(m_view.OnChar('!'), Repaint::Erase);
    EXPECT_EQ(m_shell.DialogsShown(), std::vector<int>{IDD_FREQUENCY});

    // These keys ask for no repaint and leave the mid-grey Result. The messages stay empty
    // afterwards, so 'S' does not show the statistics that 's' shows.
    for (char other : {'N', 'S', 'x', ' ', '\r'}) {
        EXPECT_EQ(m_view.OnChar(other), Repaint::None) << other;
    }
    EXPECT_EQ(Result(), std::vector<std::uint8_t>(original.size(), 127));
    EXPECT_TRUE(m_shell.Messages().empty());
}

TEST_F(ViewTest, KeySShowsTruncatedStatisticsRedGreenBlue) {
    CFourierTransform& f = m_doc->m_Fourier;
    f.m_dAverageRed = 127.8;
    f.m_dVariationRed = 45.2;
    f.m_dAverageGreen = 3.99;
    f.m_dVariationGreen = 0.5;
    f.m_dAverageBlue = 200.0;
    f.m_dVariationBlue = 99.999;
    // Each average and variation is cut toward zero: 127.8 becomes 127, 3.99 becomes 3 and 99.999
    // becomes 99.
    EXPECT_EQ(m_view.OnChar('s'), Repaint::None);
    EXPECT_EQ(m_shell.Texts(), (std::vector<std::string>{"Red, Aver Var:     127  45", "Green, Aver Var:   3  0",
                                                          "Blue, Aver, Var:   200  99"}));
    for (const ScriptedShell::Message& m : m_shell.Messages()) {
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
    }
}

TEST_F(ViewTest, KeyNActivatesTheNextWindowOrSaysThereIsNone) {
    CDibDoc other;
    // With two windows open, each 'n' activates the next one, wrapping from the second back to the
    // first.
    m_shell.OpenMainWindow({{m_doc.get()}, {&other}});
    m_view.OnChar('n');
    EXPECT_EQ(m_shell.ActiveWindow(), 1u);
    m_view.OnChar('n');
    EXPECT_EQ(m_shell.ActiveWindow(), 0u);
    EXPECT_TRUE(m_shell.Messages().empty());

    ScriptedShell noWindows;
    // After a shell with no main window is made, the same key says there is none, and the text is
    // read from that new shell.
    m_view.OnChar('n');
    EXPECT_EQ(noWindows.Texts(), std::vector<std::string>{"Sorry Null, No Main Window "});
}

TEST_F(ViewTest, KeyTShowsTheMemoryDiagnostic) {
    EXPECT_EQ(m_view.OnChar('t'), Repaint::None);
    EXPECT_EQ(m_shell.Texts(), (std::vector<std::string>{"handle 0", "handle 0", "Handle invalid"}));
}

TEST_F(ViewTest, FourierModifyRunsTheDialogsOperationBehindTheWaitCursor) {
    const std::vector<std::uint8_t> before = Result();
    // ChooseOperation scripts the dialog's answer, so OnFourierModify stores operation 2 and runs
    // it, changing the Result.
    ChooseOperation(IDC_OP_R2);
    EXPECT_EQ(m_view.OnFourierModify(), Repaint::Invalidate);
    EXPECT_EQ(m_shell.DialogsShown(), std::vector<int>{IDD_FOURIER_OPS});
    EXPECT_EQ(m_doc->m_OpSettings.nOperation, 2);
    EXPECT_NE(Result(), before);
    // A depth of 0 shows that every wait cursor set during the run was removed.
    EXPECT_EQ(m_shell.WaitCursorDepth(), 0);
}
