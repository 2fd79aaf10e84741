/*
 * Carries out the picture view's decisions and commands on its document. A paint fills a ViewPaint
 * from the magnification, the picture size and the client rectangle or page, and writes the size
 * into the shared status text. Commands run document operations, report failures the document left
 * untold, and return the Repaint the widget must do. The bitmap reader checks clipboard bytes,
 * with a message when it refuses them, before the document takes them.
 */
#include "view/DibViewLogic.h"

#include "dialogs/ColorDlg.h"
#include "document/DibDoc.h"
#include "platform/Shell.h"
#include "view/ClipboardPicture.h"

namespace {

// The size text is written on every paint, screen and paper alike.
CSize AnnouncePictureSize(const CDibDoc& document) {
    const CSize picture = document.GetPictureSize();
    // The text goes into the single string that StatusPaneText returns, so the last view painted
    // sets it.
    StatusPaneText() = SizeStatusText(picture);
    return picture;
}

// A failure the document left silent is told here, where the user asked for the work.
void Tell(const Outcome& outcome) {
    TellUntold(outcome, MessageIcon::None);
}

// Statistics as the s key shows them: truncated toward zero.
void ShowChannelStatistics(const char* label, double average, double variation) {
    ShowNumbersMessage(label, static_cast<int>(average), static_cast<int>(variation));
}

}  // namespace

Repaint DibViewLogic::SetZoom(int zoom) {
    // Any other value leaves the magnification unchanged, although the view is still repainted.
    if (zoom == ZOOM_FIT || zoom == ZOOM_100 || zoom == ZOOM_200 || zoom == ZOOM_400) {
        m_nZoom = zoom;
    }
    return Repaint::Erase;
}

ViewPaint DibViewLogic::PaintOnScreen(const CRect& client) const {
    const CSize picture = AnnouncePictureSize(*m_document);
    ViewPaint paint;
    paint.scrollSize = ScrollSize(m_nZoom, picture, client);
    paint.destination = ScreenDestination(m_nZoom, picture, client);
    paint.source = {0, 0, picture.cx, picture.cy};
    paint.hasPicture = !m_document->GetResultDib().IsNull();
    return paint;
}

ViewPaint DibViewLogic::PaintOnPaper(const PageMetrics& page) const {
    const CSize picture = AnnouncePictureSize(*m_document);
    ViewPaint paint;
    // Paper has no client rectangle, so under ZOOM_FIT the scroll size is that of an empty
    // rectangle.
    paint.scrollSize = ScrollSize(m_nZoom, picture, {});
    paint.destination = PrintDestination(picture, page);
    paint.source = {0, 0, picture.cx, picture.cy};
    paint.hasPicture = !m_document->GetResultDib().IsNull();
    return paint;
}

Repaint DibViewLogic::OnFourierModify() {
    WaitCursor wait;
    Tell(m_document->RunOperation(RUN_WITH_DIALOG));
    return Repaint::Invalidate;
}

Repaint DibViewLogic::OnColorChange() {
    CDibDoc& doc = *m_document;
    CColorDlg dialog;
    dialog.LoadSettings(doc.m_ColorSettings);
    // Both sets are saved before the dialog runs: Cancel puts back the settings and the undo
    // settings as they were, while OK replaces the undo settings with the settings from before the
    // dialog.
    const ColorSettings before = doc.m_ColorSettings;
    const ColorSettings undoBefore = doc.m_UndoColorSettings;
    if (dialog.DoModal() == IDOK) {
        doc.m_UndoColorSettings = before;
        doc.m_bUndoColor = true;
        // OK by Enter leaves an edit without an apply: the Result must show what is kept.
        if (dialog.StoreSettings(doc.m_ColorSettings)) {
            doc.RunOperation(RUN_COLOR);
        }
    } else {
        doc.m_ColorSettings = before;
        doc.m_UndoColorSettings = undoBefore;
        // A Cancel after an apply must recompute the Result with the restored settings.
        if (dialog.m_bApplied) {
            doc.RunOperation(RUN_COLOR);
        }
    }
    return Repaint::Invalidate;
}

Repaint DibViewLogic::OnUndoColor() {
    CDibDoc& doc = *m_document;
    // Only one level: the flag is cleared, so Undo Color is unavailable until the next OK in the
    // Colour dialog.
    if (doc.m_bUndoColor) {
        doc.m_ColorSettings = doc.m_UndoColorSettings;
        doc.m_bUndoColor = false;
        doc.RunOperation(RUN_COLOR);
    }
    return Repaint::Invalidate;
}

bool DibViewLogic::OnUpdateUndoColor() const {
    return m_document->m_bUndoColor;
}

Repaint DibViewLogic::OnChar(char ch) {
    CDibDoc& doc = *m_document;
    switch (ch) {
        case 'n':
            if (!CurrentShell().HasMainWindow()) {
                ShowMessage("Sorry Null, No Main Window ");
            } else {
                CurrentShell().ActivateNextChildWindow();
            }
            return Repaint::None;
        case 's': {
            const CFourierTransform& f = doc.m_Fourier;
            ShowChannelStatistics("Red, Aver Var:   ", f.m_dAverageRed, f.m_dVariationRed);
            ShowChannelStatistics("Green, Aver Var: ", f.m_dAverageGreen, f.m_dVariationGreen);
            ShowChannelStatistics("Blue, Aver, Var: ", f.m_dAverageBlue, f.m_dVariationBlue);
            return Repaint::None;
        }
        case '+': Tell(doc.RunOperation(RUN_ORIGINAL_TO_RESULT)); return Repaint::Erase;
        case '-': Tell(doc.RunOperation(RUN_DIFFERENCE)); return Repaint::Erase;
        case '!': Tell(doc.RunOperation(RUN_TIMING_TEST)); return Repaint::Erase;
        case 't': doc.TestGlobalHandles(); return Repaint::None;
        default: return Repaint::None;
    }
}

bool DibViewLogic::OnUpdateEditCopy() const {
    return !m_document->GetResultDib().IsNull();
}

std::vector<std::uint8_t> DibViewLogic::CopyBytes() const {
    WaitCursor wait;
    return PackClipboardPicture(m_document->GetResultDib());
}

namespace {

// The clipboard bytes as a picture; null, after saying why, when refused.
HDIB ReadClipboardOrSay(std::span<const std::uint8_t> bytes) {
    HDIB picture = ReadClipboardPicture(bytes);
    if (!picture) {
        ShowMessage(kClipboardUnreadable);
    }
    return picture;
}

}  // namespace

Repaint DibViewLogic::PasteBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return Repaint::None;
    }
    WaitCursor wait;
    HDIB picture = ReadClipboardOrSay(bytes);
    if (!picture) {
        return Repaint::None;
    }
    CDibDoc& doc = *m_document;
    // The document takes the picture before PrepareNewPicture, which gets true here and false in
    // CopyToResultBytes; the modified flag and the views are updated whatever PrepareNewPicture
    // reports.
    doc.ReplaceResultDib(std::move(picture));
    Tell(doc.PrepareNewPicture(true));
    doc.SetModifiedFlag();
    doc.UpdateAllViews();
    doc.m_strBaseName = GetBaseName(doc.GetTitle());
    // The Fourier path is the base name with .ft appended, so a base name Picture gives
    // Picture.ft.
    doc.m_strFourierPath = doc.m_strBaseName + ".ft";
    return Repaint::Erase;
}

Repaint DibViewLogic::CopyToResultBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return Repaint::None;
    }
    bool copied = false;
    {
        WaitCursor wait;
        HDIB picture = ReadClipboardOrSay(bytes);
        CDibDoc& doc = *m_document;
        // A refused read leaves the picture null and skips the size and depth check; on a mismatch
        // the Result stays as it was.
        if (picture && doc.CheckSameSize24(doc.GetResultDib(), picture)) {
            doc.ReplaceResultDib(std::move(picture));
            const Outcome prepared = doc.PrepareNewPicture(false);
            Tell(prepared);
            // Only a prepared picture counts as copied; otherwise the views are not updated and no
            // success message is shown.
            copied = prepared.IsDone();
        }
    }
    if (!copied) {
        return Repaint::None;
    }
    // The new Result is on screen behind the message that announces it.
    m_document->UpdateAllViews();
    ShowMessage("Clipboard picture copied to Result.");
    return Repaint::Invalidate;
}
