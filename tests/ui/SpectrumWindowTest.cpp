// The spectrum window of a document: its three pages, the magnifications, how
// it follows the document, and Save, Copy and Print of what it shows.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "document/DibDoc.h"
#include "picture/BmpFile.h"
#include "support/ScriptedShell.h"
#include "support/TestPictures.h"
#include "support/WholeOperation.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/DibView.h"
#include "ui/DocumentCommands.h"
#include "ui/MainFrame.h"
#include "ui/ProgramResources.h"
#include "ui/QtShell.h"
#include "ui/QtText.h"
#include "ui/RadialPlot.h"
#include "ui/SpectrumWindow.h"
#include "view/ViewLayout.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The brightest of the three colours of frequency (u, v) in a spectrum picture
// of kWidth × kHeight: column W/2 + u, row H/2 + v counted from the bottom.
int Brightness(const QImage& image, int u, int v) {
    const QRgb pixel = image.pixel(kWidth / 2 + u, kHeight - 1 - (kHeight / 2 + v));
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

// An application that handles no command.
class NoCommands : public CommandTarget {
public:
    bool OnCommand(int) override { return false; }
    bool OnUpdateCommand(int, CommandState&) override { return false; }
};

bool SameImage(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class SpectrumWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    std::string Path(const char* name) const { return ToUtf8(m_dir.filePath(QString::fromLatin1(name))); }

    // A bitmap file of a picture made from frequency (3, 2) alone, as the
    // one-frequency operation leaves it; its path.
    std::string WriteWavePicture() {
        ScriptedShell quiet;
        EngineWithBuffers t(kWidth, kHeight);
        ScopedFrequency frequency(3, 2);
        WeighAndRebuild(t, DistributionOneFrequency, 1.0);
        t.engine->ToPicture(t.Pixels(), t.doubles.data());
        const std::string path = Path("wave.bmp");
        [&] { QVERIFY(SaveBmpFile(path, t.picture, 0) == 1); }();
        return path;
    }

    static std::unique_ptr<CDibDoc> Open(const std::string& path) {
        auto document = std::make_unique<CDibDoc>();
        [&] { QVERIFY(document->OpenDocument(path)); }();
        return document;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pagesShowMagnitudePhaseAndPlot() {
        ScriptedShell shell;
        auto document = Open(WriteWavePicture());
        SpectrumWindow window(document.get());
        QCOMPARE(window.Document(), document.get());
        QCOMPARE(window.CurrentPage(), SpectrumWindow::Page::Magnitude);

        const QImage magnitude = window.ShownImage();
        QCOMPARE(magnitude.size(), QSize(kWidth, kHeight));
        QCOMPARE(std::max(Brightness(magnitude, 3, 2), Brightness(magnitude, -3, -2)), 255);
        QVERIFY(Brightness(magnitude, 3, 2) > 200 && Brightness(magnitude, -3, -2) > 200);
        QVERIFY(Brightness(magnitude, 3, -2) < 128);  // v runs up the picture, as y does
        QVERIFY(Brightness(magnitude, 5, 0) < 128);

        window.ShowPage(SpectrumWindow::Page::Phase);
        const QImage phase = window.ShownImage();
        QCOMPARE(phase.size(), QSize(kWidth, kHeight));
        QVERIFY(!SameImage(phase, magnitude));

        window.ShowPage(SpectrumWindow::Page::Radial);
        const QImage plot = window.ShownImage();
        QVERIFY(plot.width() >= 640 && plot.height() >= 480);
        for (const PowerLawFit& fit : window.Plot().Fits()) {
            QVERIFY(fit.nRings >= 2);  // of rings 2 .. 12, those the rounding left some power
        }
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab().save(QStringLiteral(ONDULIX_SCREENSHOT_DIR "/spectrum-window-radial.png"));
        window.ShowPage(SpectrumWindow::Page::Magnitude);
        window.grab().save(QStringLiteral(ONDULIX_SCREENSHOT_DIR "/spectrum-window-magnitude.png"));
    }

    // When the document asks its views to repaint, the window shows the
    // Result's new spectrum at once; after any other change as soon as the
    // program is idle.
    void followsTheDocument() {
        ScriptedShell quiet;
        HDIB noise = MakeNoisePicture24(160, 120, 3);
        const std::string path = Path("noise.bmp");
        QVERIFY(SaveBmpFile(path, noise, 0) == 1);

        QtShell shell;
        ScopedShell current(shell);
        auto document = Open(path);
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        shell.SetMainWindow(&main, area);
        auto* window = new SpectrumWindow(document.get());
        area->addSubWindow(window);
        for (const PowerLawFit& fit : window->Plot().Fits()) {
            QVERIFY(fit.nRings >= 2);  // a fit was made
            QVERIFY(std::abs(fit.dSlope) < 0.15);  // white noise
        }
        auto slopesNear = [&](double slope, double tolerance) {
            const auto& fits = window->Plot().Fits();
            return std::all_of(fits.begin(), fits.end(),
                               [&](const PowerLawFit& fit) { return std::abs(fit.dSlope - slope) < tolerance; });
        };
        document->m_OpSettings.nOperation = 1;  // 1/R
        document->m_OpSettings.dParamR = 0.5;
        QVERIFY(document->RunOperation(RUN_STORED));
        document->UpdateAllViews();
        QVERIFY(slopesNear(-2.0, 0.1));

        document->m_OpSettings.nOperation = 2;  // 1/R², with no word to the views
        document->m_OpSettings.dParamR2 = 0.5;
        QVERIFY(document->RunOperation(RUN_STORED));
        QVERIFY(slopesNear(-2.0, 0.1));
        QTRY_VERIFY(slopesNear(-4.0, 0.15));
        window->ShowPage(SpectrumWindow::Page::Radial);
        window->ShownImage().save(QStringLiteral(ONDULIX_SCREENSHOT_DIR "/spectrum-radial-inv-r2.png"));
    }

    void magnificationsStepThroughFitAndWholeMultiples() {
        ScriptedShell shell;
        auto document = Open(WriteWavePicture());
        SpectrumWindow window(document.get());
        const auto* picture = window.findChild<QLabel*>();
        QVERIFY(picture != nullptr);
        struct Step {
            int command;
            int zoom;
        };
        const Step steps[] = {{ID_VIEW_200, ZOOM_200}, {ID_NEXT_MAGN, ZOOM_400}, {ID_NEXT_MAGN, ZOOM_FIT},
                              {ID_PREV_MAGN, ZOOM_400}, {ID_VIEW_100, ZOOM_100}, {ID_PREV_MAGN, ZOOM_FIT},
                              {ID_VIEW_400, ZOOM_400}, {ID_VIEW_FIT, ZOOM_FIT}};
        for (const Step& step : steps) {
            QVERIFY(window.OnCommand(step.command));
            QCOMPARE(window.Zoom(), step.zoom);
            if (step.zoom > 0) {
                QCOMPARE(picture->pixmap().size(), QSize(kWidth, kHeight) * step.zoom);
            }
            CommandState state;
            QVERIFY(window.OnUpdateCommand(ID_VIEW_400, state));
            QCOMPARE(state.checked, step.zoom == 4);
        }
        // Fit fills the room of the window once it is shown, keeping the picture's shape.
        window.resize(600, 520);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize room = window.findChild<QScrollArea*>()->viewport()->size();
        const QSize shown = picture->pixmap().size();
        QVERIFY2(shown.width() == room.width() || shown.height() == room.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(shown.width()).arg(shown.height())
                                .arg(room.width()).arg(room.height())));

        window.ShowPage(SpectrumWindow::Page::Radial);
        CommandState state;
        QVERIFY(window.OnUpdateCommand(ID_VIEW_200, state));
        QVERIFY(!state.enabled);
        QVERIFY(!window.OnCommand(ID_FOURIER_MODIFY));  // the picture's commands are not its own
    }

    void saveCopyAndPrintActOnWhatIsShown() {
        ScriptedShell shell;
        auto document = Open(WriteWavePicture());
        SpectrumWindow window(document.get());
        for (const auto page : {SpectrumWindow::Page::Magnitude, SpectrumWindow::Page::Radial}) {
            window.ShowPage(page);
            const QImage shown = window.ShownImage();
            for (const char* name : {"s.png", "s.bmp", "s.jpg"}) {
                QVERIFY(window.SaveTo(m_dir.filePath(QString::fromLatin1(name))));
                const QImage written(m_dir.filePath(QString::fromLatin1(name)));
                QCOMPARE(written.size(), shown.size());
                if (QByteArray(name) != "s.jpg") {
                    QVERIFY(SameImage(written, shown));
                }
            }
            window.CopyToClipboard();
            QVERIFY(SameImage(QGuiApplication::clipboard()->image(), shown));

            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_dir.filePath(QStringLiteral("s.pdf")));
            window.PrintTo(printer);
            QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("s.pdf"))).size() > 1000);
        }
        QVERIFY(!window.SaveTo(m_dir.filePath(QStringLiteral("s.gif"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("s.gif"))));

        // The Save command asks for the name, offering one after the picture and the page.
        window.ShowPage(SpectrumWindow::Page::Phase);
        shell.AnswerFileDialog(Path("asked.png"));
        QVERIFY(window.OnCommand(ID_FILE_SAVE));
        QCOMPARE(shell.FileDialogs().back().initialName, std::string("wave-phase.png"));
        QVERIFY(SameImage(QImage(m_dir.filePath(QStringLiteral("asked.png"))), window.ShownImage()));
        shell.AnswerFileDialog(Path("missing/x.png"));
        QVERIFY(window.OnCommand(ID_FILE_SAVE_AS));
        QCOMPARE(shell.Texts().back(), Path("missing/x.png") + ": the spectrum could not be saved");
    }

    // The plot's axes hold every ring that has power, in whole decades of power,
    // down to twelve decades below the largest.
    void plotAxesHoldEveryRingInWholeDecades() {
        RadialSpectrum radial;
        radial.nMaxRadius = 40;
        radial.counts.assign(41, 1);
        for (auto& power : radial.power) {
            power.assign(41, 0.0);
        }
        radial.power[0][1] = 200.0;
        radial.power[2][40] = 3e-5;
        radial.power[1][0] = 1e9;  // the centre is not plotted
        const PlotAxes axes = AxesFor(radial);
        QCOMPARE(axes.xMin, 0.0);
        QCOMPARE(axes.xMax, std::log10(40.0));
        QCOMPARE(axes.yMin, -5.0);
        QCOMPARE(axes.yMax, 3.0);

        radial.power[2][40] = 1e-31;  // rounding's remains: at most 12 decades are shown
        QCOMPARE(AxesFor(radial).yMin, -9.0);

        radial.power[0][1] = 1.0;
        radial.power[2][40] = 1.0;
        QCOMPARE(AxesFor(radial).yMin, 0.0);
        QCOMPARE(AxesFor(radial).yMax, 1.0);  // at least one decade
        QCOMPARE(AxesFor(RadialSpectrum()).yMax, 1.0);
    }

    // View Spectrum opens a child window of the active document; commands then
    // reach the spectrum window first.
    void viewSpectrumOpensAWindowOfTheActiveDocument() {
        QtShell shell;
        ScopedShell current(shell);
        auto document = Open(WriteWavePicture());
        DocumentCommands commands(*document);
        InitProgramResources();
        QFile file(QStringLiteral(":/commands.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const CommandTable table = ParseCommandTable(file.readAll().toStdString());
        NoCommands application;
        CMainFrame frame(table, application, [](CDibDoc& d) -> QWidget* { return new CDibView(d); });
        shell.SetMainWindow(&frame, frame.MdiArea());
        QVERIFY(!frame.StateOf(ID_VIEW_SPECTRUM).enabled);  // no document window
        frame.AddChildWindow(*document, commands);
        QVERIFY(frame.StateOf(ID_VIEW_SPECTRUM).enabled);

        QVERIFY(frame.Route(ID_VIEW_SPECTRUM));
        auto* window = dynamic_cast<SpectrumWindow*>(frame.ActiveChild()->widget());
        QVERIFY(window != nullptr);
        QCOMPARE(window->Document(), document.get());
        QCOMPARE(frame.WindowsOf(*document).size(), std::size_t{2});
        QCOMPARE(frame.ActiveChild()->windowTitle(), QStringLiteral("Spectrum of wave.bmp"));
        // The spectrum window is not numbered among the picture's windows.
        QCOMPARE(frame.WindowsOf(*document).front()->windowTitle(), QStringLiteral("wave.bmp"));
        // Renamed (by Save As, say), the document gives both windows its new name.
        document->SetTitle("sea.jpg");
        frame.OnIdle();
        QTRY_COMPARE(frame.ActiveChild()->windowTitle(), QStringLiteral("Spectrum of sea.jpg"));
        QCOMPARE(frame.WindowsOf(*document).front()->windowTitle(), QStringLiteral("sea.jpg"));

        QVERIFY(frame.Route(ID_VIEW_200));
        QCOMPARE(window->Zoom(), ZOOM_200);
        QVERIFY(frame.StateOf(ID_VIEW_200).checked);
        QVERIFY(frame.Route(ID_EDIT_COPY));
        QVERIFY(SameImage(QGuiApplication::clipboard()->image(), window->ShownImage()));
    }

    void documentWithoutPictureShowsNothing() {
        ScriptedShell shell;
        CDibDoc document;
        SpectrumWindow window(&document);
        QVERIFY(window.ShownImage().isNull());
        CommandState state;
        QVERIFY(window.OnUpdateCommand(ID_EDIT_COPY, state));
        QVERIFY(!state.enabled);
        window.ShowPage(SpectrumWindow::Page::Radial);
        QVERIFY(window.ShownImage().isNull());
        QVERIFY(!window.SaveTo(m_dir.filePath(QStringLiteral("none.png"))));
    }
};

QTEST_MAIN(SpectrumWindowTest)
#include "SpectrumWindowTest.moc"
