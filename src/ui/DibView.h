#pragma once

#include <memory>

#include <QAbstractScrollArea>
#include <QImage>

#include "picture/Dib.h"
#include "ui/CommandTarget.h"
#include "ui/DocumentView.h"
#include "ui/ViewCanvas.h"
#include "view/DibViewLogic.h"

class CDibDoc;
class QMimeData;
class QPainter;
class QPrinter;

// Prints the Result of the view's document on one page of `printer`: at the top
// left, as large as the page allows with its proportions kept in inches. Sets
// the status text, as every paint does. False when nothing could be printed.
bool PrintView(const DibViewLogic& view, QPrinter& printer);

// The clipboard's picture as image/bmp bytes: its own image/bmp data, or any
// picture Qt can decode from it (PNG, JPEG, an image object) turned into a
// 24-bit bitmap; empty when the clipboard holds no picture.
QByteArray ClipboardPictureBytes(const QMimeData* mime);
// Whether the clipboard holds anything ClipboardPictureBytes would read.
bool ClipboardHasPicture(const QMimeData* mime);

// The view of one document in a child window: the Result at Fit to Window,
// 100%, 200% or 400%, grey around it, scrolling when it does not fit. It takes
// the commands of the active view (magnification, Fourier Modifications, colour
// change and undo, clipboard, printing) and the view's keys.
class CDibView : public QAbstractScrollArea, public DocumentView, public CommandTarget {
    Q_OBJECT

public:
    explicit CDibView(CDibDoc& document, QWidget* parent = nullptr);
    ~CDibView() override;

    CDocument* Document() const override;
    void OnUpdate() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    DibViewLogic& Logic() { return m_logic; }
    // Prints the Result on one page of `printer`; false when nothing could be printed.
    bool PrintTo(QPrinter& printer);

    // Copy, Paste and Copy To Result on the system clipboard.
    void OnEditCopy();
    void OnEditPaste();
    void OnCopyToResult();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Carries out what a command asks of the window, and of the document's other windows.
    void Apply(Repaint repaint);
    // The same for a change of this window alone (its magnification): the others stay as they are.
    void ApplyToThisWindow(Repaint repaint);
    // Scrolls to the picture's top left, or to its bottom right.
    void ScrollToCorner(bool farEnd);
    // The scroll bars for a total size (none at Fit to Window).
    void UpdateScrollBars(CSize total);
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    QPrinter& Printer();

    DibViewLogic m_logic;
    std::unique_ptr<QPrinter> m_printer;  // kept, so that page setup lasts
    ViewCanvas m_canvas;                  // what the viewport shows, kept between repaints
};
