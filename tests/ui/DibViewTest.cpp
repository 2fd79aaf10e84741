// The picture view on the offscreen platform: what it paints at each
// magnification, its commands' states, the clipboard, printing to a PDF file,
// and the Colour dialog's real trackbars driving the Result.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "dialogs/ColorDlg.h"
#include "document/DibDoc.h"
#include "support/ScriptedShell.h"
#include "support/TestPictures.h"
#include "ui/CommandIds.h"
#include "ui/DialogWindow.h"
#include "ui/DibView.h"
#include "ui/ProgramResources.h"
#include "ui/QtShell.h"
#include "view/ClipboardPicture.h"

namespace {

// Copies the packed clipboard form of `dib` into a QByteArray, so the same bytes can feed a paste
// or be offered on the clipboard as "image/bmp".
QByteArray BmpBytes(HDIB& dib) {
    const std::vector<std::uint8_t> bytes = PackClipboardPicture(dib);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A document whose picture is `dib`, made the way a paste makes one.
void Load(CDibDoc& doc, HDIB dib) {
    // The picture enters the document through the view logic's paste path, so the document's
    // buffers are filled as a real paste fills them.
    const QByteArray bytes = BmpBytes(dib);
    DibViewLogic(doc).PasteBytes({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size())});
    // Clears the flag the paste set, so a test can tell whether anything later modified the
    // document.
    doc.SetModifiedFlag(false);
}

// An empty vector for a null picture, so a missing Result compares unequal to any real one rather
// than crashing.
std::vector<std::uint8_t> Pixels(const HDIB& dib) {
    if (dib.IsNull()) {
        return {};
    }
    const CSize size = DibSizeAndDepth(dib.Lock()).size;
    const std::uint8_t* bits = DibPixels(dib.Lock(), 0);
    // Reads the picture as 24 bits per pixel: the row length DibRowBytes gives for 24 × width
    // bits, times the number of rows, starting at the first stored row.
    return {bits, bits + DibRowBytes(24LL * size.cx) * size.cy};
}

// A document holding `picture`, shown in a view of `size`.
struct ShownView {
    // The document is loaded before the view is sized and shown, so the first painting already has
    // the picture.
    ShownView(HDIB picture, QSize size) : view(doc) {
        Load(doc, std::move(picture));
        view.resize(size);
        view.show();
    }
    // Members are built in this order and destroyed in reverse, so the shell outlives both the
    // document and the view that was built on it.
    ScriptedShell shell;
    CDibDoc doc;
    CDibView view;
};

// Puts `mime` on the clipboard as another program would.
void OfferOnClipboard(QMimeData* mime) {
    // The clipboard takes ownership of `mime`, which is why callers allocate it with new and never
    // delete it.
    QApplication::clipboard()->setMimeData(mime);
}

}  // namespace

class DibViewTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test function.
    void initTestCase() { SetApplicationIdentity(); }

    // Each row pairs a magnification command with the factor that the pixel checks divide by.
    void grabShowsWholePixelsBottomRowAtTheBottomGreyAround_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("zoom");
        QTest::newRow("100%") << int(ID_VIEW_100) << 1;
        QTest::newRow("200%") << int(ID_VIEW_200) << 2;
        QTest::newRow("400%") << int(ID_VIEW_400) << 4;
    }

    void grabShowsWholePixelsBottomRowAtTheBottomGreyAround() {
        QFETCH(int, command);
        QFETCH(int, zoom);
        // An 8 × 6 picture in a 60 × 40 view: even at 400% it covers only 32 × 24, so every row
        // also checks the grey margin.
        ShownView shown(MakeNoisePicture24(8, 6, 3), {60, 40});
        CDibDoc& doc = shown.doc;
        CDibView& view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.OnCommand(command));
        const QImage grab = view.viewport()->grab().toImage();
        QCOMPARE(grab.size(), QSize(60, 40));
        for (int y = 0; y < grab.height(); ++y) {
            for (int x = 0; x < grab.width(); ++x) {
                QRgb expected = kViewBackground;
                // Screen pixel (x, y) shows column x / zoom and stored row 5 − y / zoom, because
                // stored rows run from the bottom. At zoom 2, y = 0 reads row 5 and y = 11 reads
                // row 0.
                if (x < 8 * zoom && y < 6 * zoom) {
                    const std::array<std::uint8_t, 3> bgr = StoredPixel(doc.m_hDIB, x / zoom, 5 - y / zoom);
                    // StoredPixel gives blue, green, red, so the bytes are reversed into qRgb.
                    expected = qRgb(bgr[2], bgr[1], bgr[0]);
                }
                // Only colour is compared; the alpha byte of the grab is masked off.
                QCOMPARE(grab.pixel(x, y) & 0xFFFFFFu, expected & 0xFFFFFFu);
            }
        }
        // Painting also writes the picture's size to the status pane.
        QCOMPARE(QString::fromStdString(StatusPaneText()), QStringLiteral("Size :     X: 8     Y: 6"));
        QVERIFY(shown.shell.Messages().empty());
    }

    void fitStretchesWithoutScrollBarsAndLargeZoomScrolls() {
        // A 100 × 50 picture in a 300 × 300 view.
        ShownView shown(MakeNoisePicture24(100, 50, 4), {300, 300});
        CDibDoc& doc = shown.doc;
        CDibView& view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.OnCommand(ID_VIEW_FIT);
        QCoreApplication::processEvents();
        QVERIFY(!view.horizontalScrollBar()->isVisible());
        QVERIFY(!view.verticalScrollBar()->isVisible());
        const QImage fit = view.viewport()->grab().toImage();
        // Stored row 0 is the bottom row, so column 99 of row 0 must land on the viewport's
        // bottom-right pixel. That only holds if Fit stretches both axes to fill the window.
        const std::array<std::uint8_t, 3> corner = StoredPixel(doc.m_hDIB, 99, 0);  // bottom right
        QCOMPARE(fit.pixel(299, 299) & 0xFFFFFFu, qRgb(corner[2], corner[1], corner[0]) & 0xFFFFFFu);

        view.OnCommand(ID_VIEW_400);
        QCoreApplication::processEvents();
        // At 400% the picture is 400 wide, and the scroll range plus the visible width add up to
        // that.
        QCOMPARE(view.horizontalScrollBar()->maximum() + view.viewport()->width(), 400);
        QCOMPARE(view.verticalScrollBar()->maximum(), 0);  // 200 rows fit the window
    }

    // The view keeps what it painted, moves it when scrolling and renders only
    // what is uncovered: after any series of scroll positions, on screen and in
    // a grab, it shows what the picture shows there.
    void scrollingShowsThePictureWhereverItStops() {
        // At 400% this 100 × 80 picture is 400 × 320, far larger than the 60 × 40 view, so both
        // scroll bars have room.
        ShownView shown(MakeNoisePicture24(100, 80, 5), {60, 40});
        CDibDoc& doc = shown.doc;
        CDibView& view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.OnCommand(ID_VIEW_400);
        QCoreApplication::processEvents();
        // Returns a description of the first wrong pixel, or an empty string, so QCOMPARE can
        // print where and at which scroll position the picture differs.
        const auto check = [&](const QImage& image, QPoint scroll) {
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const std::array<std::uint8_t, 3> bgr =
                        StoredPixel(doc.m_hDIB, (x + scroll.x()) / 4, 79 - (y + scroll.y()) / 4);
                    if ((image.pixel(x, y) & 0xFFFFFFu) != (qRgb(bgr[2], bgr[1], bgr[0]) & 0xFFFFFFu)) {
                        return QStringLiteral("(%1, %2) wrong at scroll (%3, %4)")
                            .arg(x).arg(y).arg(scroll.x()).arg(scroll.y());
                    }
                }
            }
            return QString();
        };
        // The viewport's rectangle in view coordinates, used to crop the viewport out of a grab of
        // the whole view.
        const QRect viewport(view.viewport()->mapTo(&view, QPoint(0, 0)), view.viewport()->size());
        QScrollBar* across = view.horizontalScrollBar();
        QScrollBar* down = view.verticalScrollBar();
        // Taken once, before scrolling starts, while the range reflects the 400% layout.
        const QPoint farEnd(across->maximum(), down->maximum());
        // Set by the scroll bars, and by End and Home for the far corner and the start.
        for (const QPoint scroll : {QPoint(13, 0), QPoint(13, 29), QPoint(5, 7), farEnd, QPoint(300, 250),
                                    QPoint(299, 251), QPoint(0, 0)}) {
            // The far corner and the start are reached with End and Home; all other positions go
            // through the scroll bars.
            if (scroll == farEnd || scroll == QPoint(0, 0)) {
                QTest::keyClick(view.viewport(), scroll == farEnd ? Qt::Key_End : Qt::Key_Home);
            } else {
                across->setValue(scroll.x());
                down->setValue(scroll.y());
            }
            QCoreApplication::processEvents();
            // Confirms the position was taken exactly as requested, so a mismatch in the pixels
            // cannot come from clamping.
            QCOMPARE(QPoint(across->value(), down->value()), scroll);
            // The screen grab shows what the view kept and moved, whereas the widget grab repaints
            // the whole viewport; each is checked.
            const QImage onScreen = view.screen()->grabWindow(view.winId()).toImage().copy(viewport);
            QCOMPARE(check(onScreen, scroll), QString());
            QCOMPARE(check(view.viewport()->grab().toImage(), scroll), QString());
        }
    }

    void resultChangedInPlaceShowsAfterTheDocumentsUpdate() {
        // Every byte is 10, so the first pixel is grey 10.
        ShownView shown(MakePicture24(4, 4, [](int, int, int) { return std::uint8_t{10}; }), {40, 40});
        CDibDoc& doc = shown.doc;
        CDibView& view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.viewport()->grab().toImage().pixel(0, 0) & 0xFFFFFFu, qRgb(10, 10, 10) & 0xFFFFFFu);
        // Overwrites the stored pixels in place with no notification: 12 bytes a row for four
        // 24-bit pixels, times four rows.
        std::fill_n(DibPixels(doc.m_hDIB.Lock(), 0), 12 * 4, std::uint8_t{90});
        // Only after this update does the grab have to show the new value.
        view.OnUpdate();
        QCOMPARE(view.viewport()->grab().toImage().pixel(0, 0) & 0xFFFFFFu, qRgb(90, 90, 90) & 0xFFFFFFu);
    }

    // The one-character commands answer plain keys only: Alt+- must not replace the Result.
    void oneCharacterCommandsIgnoreAltAndCtrl() {
        ShownView shown(MakeNoisePicture24(16, 8, 6), {60, 40});
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        const std::vector<std::uint8_t> before = Pixels(shown.doc.m_hDIB);
        // Each of '-' and 's' is pressed with Alt and then with Ctrl.
        for (const Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier}) {
            QTest::keyClick(shown.view.viewport(), '-', modifier);
            QTest::keyClick(shown.view.viewport(), 's', modifier);
        }
        // No message appeared and the pixels are unchanged, so none of the modified keys ran a
        // command.
        QVERIFY(shown.shell.Messages().empty());
        QCOMPARE(Pixels(shown.doc.m_hDIB), before);
        // The same key without a modifier brings up a message.
        QTest::keyClick(shown.view.viewport(), 's');  // the plain key still shows the statistics
        QVERIFY(!shown.shell.Messages().empty());
    }

    void checkMarkFollowsTheMagnification() {
        ScriptedShell shell;
        CDibDoc doc;
        CDibView view(doc);
        // Collects the magnification commands that report a check mark; at most one is expected.
        const auto checked = [&view] {
            QList<int> marks;
            for (int id : {ID_VIEW_FIT, ID_VIEW_100, ID_VIEW_200, ID_VIEW_400}) {
                CommandState state;
                if (view.OnUpdateCommand(id, state) && state.checked) {
                    marks.append(id);
                }
            }
            return marks;
        };
        // A new view starts at 100%.
        QCOMPARE(checked(), QList<int>{ID_VIEW_100});
        // Previous from 100% goes to Fit and then wraps to 400%; Next from 400% wraps back to Fit.
        view.OnCommand(ID_PREV_MAGN);
        QCOMPARE(checked(), QList<int>{ID_VIEW_FIT});
        view.OnCommand(ID_PREV_MAGN);
        QCOMPARE(checked(), QList<int>{ID_VIEW_400});
        view.OnCommand(ID_NEXT_MAGN);
        QCOMPARE(checked(), QList<int>{ID_VIEW_FIT});
        CommandState copy;
        QVERIFY(view.OnUpdateCommand(ID_EDIT_COPY, copy));
        // An empty document has no picture to copy.
        QVERIFY(!copy.enabled);  // no Result yet
    }

    void copyThenPasteGivesTheSameBytes() {
        ScriptedShell shell;
        CDibDoc source;
        Load(source, MakeNoisePicture24(16, 8, 5));
        CDibView sourceView(source);
        sourceView.OnEditCopy();
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        // The copy offers both the raw "image/bmp" bytes and an image that other programs can
        // read.
        QVERIFY(mime->hasFormat(QStringLiteral("image/bmp")));
        QVERIFY(mime->hasImage());

        CDibDoc target;
        // The title sets the path of the Fourier file: "copy.jpg" becomes "copy.ft", checked
        // below.
        target.SetTitle("copy.jpg");
        CDibView targetView(target);
        CommandState paste;
        QVERIFY(targetView.OnUpdateCommand(ID_EDIT_PASTE, paste));
        QVERIFY(paste.enabled);
        targetView.OnEditPaste();
        QCOMPARE(Pixels(target.m_hDIB), Pixels(source.m_hDIB));
        // The paste fills both the Result and the original with the same pixels.
        QCOMPARE(Pixels(target.m_hOriginal), Pixels(source.m_hDIB));
        QCOMPARE(target.m_strFourierPath, std::string("copy.ft"));
        QVERIFY(shell.Messages().empty());
    }

    void pngFromAnotherProgramPastesAsTwentyFourBits() {
        ScriptedShell shell;
        QImage png(12, 4, QImage::Format_ARGB32);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 12; ++x) {
                // Red is 20 × x, green is 60 × y and blue is always 7.
                png.setPixel(x, y, qRgba(20 * x, 60 * y, 7, 255));
            }
        }
        QByteArray data;
        QBuffer buffer(&data);
        QVERIFY(png.save(&buffer, "PNG"));
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("image/png"), data);
        OfferOnClipboard(mime);

        CDibDoc doc;
        CDibView view(doc);
        view.OnEditPaste();
        QVERIFY(!doc.m_hDIB.IsNull());
        QCOMPARE(DibSizeAndDepth(doc.m_hDIB.Lock()).bitCount, 24);
        QCOMPARE(doc.GetPictureSize(), (CSize{12, 4}));
        // The top row of the PNG is the last stored row.
        const std::array<std::uint8_t, 3> topRight = StoredPixel(doc.m_hDIB, 11, 3);
        QCOMPARE(int(topRight[2]), 220);
        QCOMPARE(int(topRight[1]), 0);
        QCOMPARE(int(topRight[0]), 7);
        QVERIFY(shell.Messages().empty());
    }

    void malformedBitmapLeavesTheDocumentAndSaysWhy() {
        ScriptedShell shell;
        CDibDoc doc;
        Load(doc, MakeNoisePicture24(8, 6, 6));
        const std::vector<std::uint8_t> before = Pixels(doc.m_hDIB);
        auto* mime = new QMimeData;
        // A short payload that starts like a bitmap but cannot be read as one.
        mime->setData(QStringLiteral("image/bmp"), QByteArray("BM\x10\0\0\0garbage", 13));
        OfferOnClipboard(mime);
        CDibView view(doc);
        view.OnEditPaste();
        // Both the paste and the copy to the Result read the clipboard, so each reports the same
        // message: two texts.
        view.OnCopyToResult();
        QCOMPARE(Pixels(doc.m_hDIB), before);
        QCOMPARE(shell.Texts(), std::vector<std::string>(2, kClipboardUnreadable));
        // The flag Load cleared is still clear, so the failed reads marked nothing as changed.
        QVERIFY(!doc.IsModified());
    }

    void copyToResultOnePixelNarrowerShowsTheSizeMessage() {
        ScriptedShell shell;
        CDibDoc doc;
        Load(doc, MakeNoisePicture24(8, 6, 6));
        const std::vector<std::uint8_t> before = Pixels(doc.m_hDIB);
        // One column narrower than the 8 × 6 document, so the sizes differ by exactly one pixel.
        HDIB narrower = MakeNoisePicture24(7, 6, 9);
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("image/bmp"), BmpBytes(narrower));
        OfferOnClipboard(mime);
        CDibView view(doc);
        view.OnCopyToResult();
        QCOMPARE(shell.Texts(), std::vector<std::string>{"For this operation same picture size is needed.\n The dim "
                                                         "of pict 1 8, 6\n The dim of pict 2 7 6"});
        QCOMPARE(Pixels(doc.m_hDIB), before);
    }

    void printingToPdfWritesOnePageKeepingProportions() {
        ScriptedShell shell;
        CDibDoc doc;
        Load(doc, MakeNoisePicture24(200, 100, 2));
        CDibView view(doc);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Setting a known value first proves PrintTo rewrote the pane itself.
        StatusPaneText() = "before";
        QVERIFY(view.PrintTo(printer));
        QCOMPARE(QString::fromStdString(StatusPaneText()), QStringLiteral("Size :     X: 200     Y: 100"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        // "/Type /Page" is also the start of "/Type /Pages", so only occurrences followed by a
        // delimiter are counted; exactly one page object must exist.
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
                     pdf.count("/Type /Page "),
                 qsizetype(1));
        // Where the picture went: 2 : 1 in inches, whatever the printer's resolutions.
        const PageMetrics page{printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY()};
        // Recomputes the placement from the printer's own size and resolutions.
        const CRect placed = PrintDestination({200, 100}, page);
        const double inchesAcross = double(placed.Width()) / page.cxInch;
        const double inchesDown = double(placed.Height()) / page.cyInch;
        // A 200 × 100 picture must come out 2 : 1 in inches, within 1%, even where the horizontal
        // and vertical resolutions differ.
        QVERIFY(std::abs(inchesAcross / inchesDown - 2.0) < 0.01);
        // The picture fills the page width.
        QCOMPARE(placed.Width(), page.cxPage);
    }

    void realTrackbarDrivesTheResult() {
        QtShell shell;
        // Makes this QtShell the current shell until the end of the test.
        ScopedShell current(shell);
        QMainWindow frame;
        auto* area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        shell.SetMainWindow(&frame, area);
        CDibDoc doc;
        Load(doc, MakeNoisePicture24(16, 8, 8));
        // Created with new and handed to addSubWindow, so it lives inside the MDI window.
        auto* view = new CDibView(doc);
        QMdiSubWindow* child = area->addSubWindow(view);
        frame.show();
        child->show();
        area->setActiveSubWindow(child);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        // What AdjustChannel gives for a light position, from the document's own buffers.
        const auto expected = [&doc](int light) {
            // Starts from the current Result and recomputes each of the three channels from the
            // original and the double buffer. Light 40, for example, is passed as 40 × 2.55 = 102.
            std::vector<std::uint8_t> out = Pixels(doc.m_hDIB);
            const double* picture = reinterpret_cast<const double*>(doc.m_hDoublePict.Lock());
            for (int c = 0; c < 3; ++c) {
                doc.m_Fourier.AdjustChannel(DibPixels(doc.m_hOriginal.Lock(), 0), picture, out.data(), 100,
                                            light * 2.55, 1.0, 50, c);
            }
            return out;
        };
        QList<int> checked;
        // The observer receives each modal dialog as it opens. The zero-delay timer defers the
        // work until the dialog's own event loop is running.
        shell.SetModalObserver([&](QDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&] {
                auto* window = qobject_cast<DialogWindow*>(&dialog);
                QVERIFY(window != nullptr);
                auto* slider = qobject_cast<QSlider*>(window->Control(IDC_SLIDER_LIGHT));
                QVERIFY(slider != nullptr);
                for (int light : {15, 40, -60}) {
                    // Each position is compared against the expected Result right after it is set,
                    // and only positions that match are recorded. OK then ends the dialog.
                    slider->setValue(light);
                    if (Pixels(doc.m_hDIB) == expected(light)) {
                        checked.append(light);
                    }
                }
                qobject_cast<QPushButton*>(window->Control(IDOK))->click();
            });
        });
        view->setFocus();
        // Space on the view opens the modal dialog that the observer drives.
        QTest::keyClick(view, Qt::Key_Space);
        // All three positions must have matched, in order.
        QCOMPARE(checked, (QList<int>{15, 40, -60}));
        // The last position survives the OK, and the Colour change can be undone.
        QCOMPARE(doc.m_ColorSettings.nLight, -60);
        QVERIFY(doc.m_bUndoColor);
    }
};

QTEST_MAIN(DibViewTest)
#include "DibViewTest.moc"
