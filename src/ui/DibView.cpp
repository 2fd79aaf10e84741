/*
 * Turns clipboard pictures into packed 24-bit bitmap bytes, and runs the scrolling view of one
 * document: painting, keys, commands, clipboard and printing. The view passes each command or key
 * to its DibViewLogic, which returns a Repaint. Apply then repaints this window and asks the
 * document to update its other views; ApplyToThisWindow repaints only this one. OnUpdate drops
 * what the canvas kept, resets the scroll ranges and schedules a paint. paintEvent takes its
 * rectangles from the logic and hands them to the canvas.
 */
#include "ui/DibView.h"

#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegion>
#include <QScrollBar>

#include "document/DibDoc.h"
#include "ui/DibImage.h"
#include "ui/CommandIds.h"
#include "view/ClipboardPicture.h"

namespace {

// Both copying and pasting use this one type name, so the view reads back the bytes it wrote.
const QString kBmpMime = QString::fromLatin1(kClipboardBmpType.data(), static_cast<qsizetype>(kClipboardBmpType.size()));

// An image as a 24-bit picture behind a bitmap file header; empty when it cannot be made.
QByteArray ImageAsBmpBytes(const QImage& source) {
    // Blue, green, red: the byte order of a stored 24-bit pixel.
    const QImage image = source.convertToFormat(QImage::Format_BGR888);
    if (image.isNull()) {
        return {};
    }
    // A falsy handle means no picture could be made at this size, and the result is then empty.
    HDIB dib = CreateDib24(image.width(), image.height());
    if (!dib) {
        return {};
    }
    // This is the stored row's length, derived from its bit count. Each copy below fills only the
    // first 3 × width bytes of the row.
    const std::int64_t rowBytes = DibRowBytes(24LL * image.width());
    std::uint8_t* pixels = DibPixels(dib.Lock(), 0);
    // Image row y goes to stored row height − 1 − y. With a height of 3, row 0 lands in stored row
    // 2 and row 2 lands in stored row 0.
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* out = pixels + (image.height() - 1 - y) * rowBytes;  // bottom row first
        std::memcpy(out, image.constScanLine(y), 3 * static_cast<std::size_t>(image.width()));
    }
    const std::vector<std::uint8_t> bytes = PackClipboardPicture(dib);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// This is a view over the array's own bytes, with no copy made, so it is valid only while that
// array lives. Both callers use it within one statement.
std::span<const std::uint8_t> AsBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

// An image object counts as a picture, and so does any MIME type beginning with "image/",
// including the bitmap type itself.
bool ClipboardHasPicture(const QMimeData* mime) {
    if (mime == nullptr) {
        return false;
    }
    if (mime->hasImage()) {
        return true;
    }
    for (const QString& format : mime->formats()) {
        if (format.startsWith(QLatin1String("image/"))) {
            return true;
        }
    }
    return false;
}

QByteArray ClipboardPictureBytes(const QMimeData* mime) {
    if (!ClipboardHasPicture(mime)) {
        return {};
    }
    // The program's own bitmap bytes are passed on as they are, without being decoded.
    if (mime->hasFormat(kBmpMime)) {
        return mime->data(kBmpMime);
    }
    if (mime->hasImage()) {
        return ImageAsBmpBytes(qvariant_cast<QImage>(mime->imageData()));
    }
    // Each "image/" format is tried in turn, and the first one a decoder reads wins. If none can
    // be read, this holds the last format's bytes. This branch never returns an empty array: when
    // all of that data is empty, one zero byte stands in its place.
    QByteArray undecodable;
    for (const QString& format : mime->formats()) {
        if (!format.startsWith(QLatin1String("image/"))) {
            continue;
        }
        const QByteArray data = mime->data(format);
        QImage image;
        // Qt's decoders refuse pictures beyond their allocation limit.
        if (image.loadFromData(data)) {
            return ImageAsBmpBytes(image);
        }
        undecodable = data;
    }
    // Bytes the bitmap reader refuses in turn, so that the user is told.
    return undecodable.isEmpty() ? QByteArray(1, '\0') : undecodable;
}

// Qt does not clear the viewport before a paint, so each paint must cover the whole exposed
// rectangle through the canvas.
CDibView::CDibView(CDibDoc& document, QWidget* parent) : QAbstractScrollArea(parent), m_logic(document) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::NoFrame);
}

CDibView::~CDibView() = default;

CDocument* CDibView::Document() const {
    return &m_logic.Document();
}

void CDibView::OnUpdate() {
    // The cache is forgotten first, so that the next paint draws the changed Result or
    // magnification rather than reusing the old one.
    m_canvas.Forget();
    const QSize client = viewport()->size();
    UpdateScrollBars(ScrollSize(m_logic.Zoom(), m_logic.Document().GetPictureSize(), {0, 0, client.width(), client.height()}));
    viewport()->update();
}

// This is used for magnification changes, which the document's other windows do not share.
void CDibView::ApplyToThisWindow(Repaint repaint) {
    if (repaint != Repaint::None) {
        OnUpdate();
    }
}

void CDibView::Apply(Repaint repaint) {
    if (repaint != Repaint::None) {
        OnUpdate();
        // Other windows on the same document show the same Result.
        m_logic.Document().UpdateAllViews();
    }
}

// For a total of 1200 pixels in an 800-pixel client, the range is 0–400, the page step 800 and the
// single step 80. A picture that fits gives the range 0–0, leaving nothing to scroll.
void CDibView::UpdateScrollBars(CSize total) {
    const QSize client = viewport()->size();
    const struct {
        QScrollBar* bar;
        int total, page;
    } axes[] = {{horizontalScrollBar(), total.cx, client.width()}, {verticalScrollBar(), total.cy, client.height()}};
    for (const auto& a : axes) {
        a.bar->setRange(0, std::max(0, a.total - a.page));
        a.bar->setPageStep(std::max(1, a.page));
        a.bar->setSingleStep(std::max(1, a.page / 10));
    }
}

void CDibView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect client = viewport()->rect();
    // The logic works out the scroll size afresh on each paint, so the bars follow the current
    // magnification and window size.
    const ViewPaint paint = m_logic.PaintOnScreen(ToCRect(client));
    UpdateScrollBars(paint.scrollSize);

    CRect destination = paint.destination;
    // At Fit to Window the destination is used as it is, since the picture never scrolls.
    if (m_logic.Zoom() != ZOOM_FIT) {  // the scroll position moves the picture, not the window
        const int dx = horizontalScrollBar()->value();
        const int dy = verticalScrollBar()->value();
        destination = {destination.left - dx, destination.top - dy, destination.right - dx, destination.bottom - dy};
    }
    CDibDoc& doc = m_logic.Document();
    // The scene carries the Result's version and a null picture when there is none. This is how
    // the canvas knows whether what it kept is still current.
    const ViewScene scene{paint.hasPicture ? &doc.GetResultDib() : nullptr, doc.ResultVersion(), destination,
                          paint.source, client.size()};
    m_canvas.Paint(painter, scene, event->rect());
}

void CDibView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    OnUpdate();
}

void CDibView::scrollContentsBy(int dx, int dy) {
    // Moves what is on screen; only the uncovered strip is painted.
    viewport()->scroll(dx, dy);
}

// Enter and Space run the same commands as their menu items. Home and End change only the scroll
// position.
void CDibView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: OnCommand(ID_FOURIER_MODIFY); return;
        case Qt::Key_Space: OnCommand(ID_COLOR_CHANGE); return;
        case Qt::Key_Home: ScrollToCorner(false); return;  // the picture's top left
        case Qt::Key_End: ScrollToCorner(true); return;    // its bottom right
        default: break;
    }
    const QString text = event->text();
    // The one-character commands are plain keys; Alt+- and the like belong to menus and the desktop.
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    // Only a single character below 0x80 reaches the logic's character commands. Every key not
    // handled above still goes on to the scroll area, which handles the arrow and page keys.
    if (plain && text.size() == 1 && text.at(0).unicode() < 0x80) {
        Apply(m_logic.OnChar(static_cast<char>(text.at(0).unicode())));
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CDibView::ScrollToCorner(bool farEnd) {
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setValue(farEnd ? bar->maximum() : bar->minimum());
    }
}

// Returns true for the ids this view handles and false to leave the rest to other targets.
// Magnification touches this window only, while picture changes reach every view of the document.
bool CDibView::OnCommand(int id) {
    switch (id) {
        case ID_VIEW_FIT: ApplyToThisWindow(m_logic.SetZoom(ZOOM_FIT)); return true;
        case ID_VIEW_100: ApplyToThisWindow(m_logic.SetZoom(ZOOM_100)); return true;
        case ID_VIEW_200: ApplyToThisWindow(m_logic.SetZoom(ZOOM_200)); return true;
        case ID_VIEW_400: ApplyToThisWindow(m_logic.SetZoom(ZOOM_400)); return true;
        case ID_NEXT_MAGN: ApplyToThisWindow(m_logic.OnNextMagn()); return true;
        case ID_PREV_MAGN: ApplyToThisWindow(m_logic.OnPrevMagn()); return true;
        case ID_FOURIER_MODIFY: Apply(m_logic.OnFourierModify()); return true;
        case ID_COLOR_CHANGE: Apply(m_logic.OnColorChange()); return true;
        case ID_UNDO_COLOR: Apply(m_logic.OnUndoColor()); return true;
        case ID_EDIT_COPY: OnEditCopy(); return true;
        case ID_EDIT_PASTE: OnEditPaste(); return true;
        case ID_COPY_TO_RESULT: OnCopyToResult(); return true;
        case ID_FILE_PRINT: OnFilePrint(); return true;
        case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return true;
        case ID_FILE_PRINT_SETUP: OnFilePrintSetup(); return true;
        default: return false;
    }
}

// Paste and Copy To Result are enabled by what the clipboard holds at the time of each update, not
// by the document.
bool CDibView::OnUpdateCommand(int id, CommandState& state) {
    switch (id) {
        case ID_VIEW_FIT: state.checked = m_logic.IsZoomChecked(ZOOM_FIT); return true;
        case ID_VIEW_100: state.checked = m_logic.IsZoomChecked(ZOOM_100); return true;
        case ID_VIEW_200: state.checked = m_logic.IsZoomChecked(ZOOM_200); return true;
        case ID_VIEW_400: state.checked = m_logic.IsZoomChecked(ZOOM_400); return true;
        case ID_UNDO_COLOR: state.enabled = m_logic.OnUpdateUndoColor(); return true;
        case ID_EDIT_COPY: state.enabled = m_logic.OnUpdateEditCopy(); return true;
        case ID_EDIT_PASTE:
        case ID_COPY_TO_RESULT: state.enabled = ClipboardHasPicture(QApplication::clipboard()->mimeData()); return true;
        case ID_NEXT_MAGN:
        case ID_PREV_MAGN:
        case ID_FOURIER_MODIFY:
        case ID_COLOR_CHANGE:
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
        case ID_FILE_PRINT_SETUP: state.enabled = true; return true;
        default: return false;
    }
}

// The clipboard gets both the bitmap bytes and an image object, so that other programs can read
// either. When the logic has nothing to copy, the clipboard stays untouched.
void CDibView::OnEditCopy() {
    const std::vector<std::uint8_t> bytes = m_logic.CopyBytes();
    if (bytes.empty()) {
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(kBmpMime, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    mime->setImageData(DibToImage(m_logic.Document().GetResultDib()));
    // The clipboard takes ownership of the data object made above.
    QApplication::clipboard()->setMimeData(mime);
}

void CDibView::OnEditPaste() {
    const QByteArray bytes = ClipboardPictureBytes(QApplication::clipboard()->mimeData());
    Apply(m_logic.PasteBytes(AsBytes(bytes)));
}

void CDibView::OnCopyToResult() {
    const QByteArray bytes = ClipboardPictureBytes(QApplication::clipboard()->mimeData());
    Apply(m_logic.CopyToResultBytes(AsBytes(bytes)));
}

// The printer is made on first use at high resolution. Later print, preview and page setup dialogs
// all share it, so their settings carry over.
QPrinter& CDibView::Printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

bool PrintView(const DibViewLogic& view, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The page is given in device pixels together with its dots per inch. The logic keeps the
    // proportions in inches from these.
    const PageMetrics page{printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY()};
    const ViewPaint paint = view.PaintOnPaper(page);
    const QImage image = paint.hasPicture ? DibToImage(view.Document().GetResultDib()) : QImage();
    // No picture, a depth DibToImage refuses, or an empty destination all print nothing and return
    // false. The painter then ends when it is destroyed.
    if (image.isNull() || paint.destination.Width() <= 0 || paint.destination.Height() <= 0) {
        return false;
    }
    // Without smoothing the printer repeats whole pixels, as on the screen.
    painter.drawImage(ToQRect(paint.destination), image);
    return painter.end();
}

bool CDibView::PrintTo(QPrinter& printer) {
    return PrintView(m_logic, printer);
}

// Printing happens only when the dialog is accepted, onto the same kept printer.
void CDibView::OnFilePrint() {
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted) {
        PrintTo(Printer());
    }
}

void CDibView::OnFilePrintPreview() {
    QPrintPreviewDialog preview(&Printer(), this);
    // The preview asks for its pages through this signal each time it redraws, and each request
    // prints the Result again.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintTo(*printer); });
    preview.exec();
}

void CDibView::OnFilePrintSetup() {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}
