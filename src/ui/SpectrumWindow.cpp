/*
 * Computes the Fourier spectrum of a document's Result and shows it as a magnitude picture, a
 * phase picture or a radial power plot, chosen by a tab bar over a stacked widget. OnUpdate
 * computes all three at once from the document's Fourier engine and DIB, and records the Result's
 * version. A 200 ms timer runs FollowDocument, which computes again when that version changes.
 * ShowPicture picks the stack page and scales the current picture by m_zoom, and the viewport's
 * resize filter calls it again in fit mode. Save, Copy and Print all go through ShownImage, which
 * renders the plot to an image on the radial page.
 */
#include "ui/SpectrumWindow.h"

#include <utility>
#include <vector>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "document/DibDoc.h"
#include "fourier/RadialSpectrum.h"
#include "fourier/SpectrumPicture.h"
#include "platform/Shell.h"
#include "ui/CommandIds.h"
#include "ui/DibImage.h"
#include "ui/QtText.h"
#include "ui/RadialPlot.h"
#include "view/ViewLayout.h"

namespace {

// How often the window looks whether the document's Result changed, in milliseconds.
constexpr int kIdleCheckMs = 200;

// Qt's writer format for a path's ending; empty when it is none of ours.
QByteArray FormatFor(const QString& path) {
    // Case is folded, so "photo.JPEG" gives "jpg" and "a.PNG" gives "png". A name like "a.tif"
    // gives an empty result, and SaveTo then fails before it touches any file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("bmp")) {
        return suffix.toLatin1();
    }
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        return "jpg";
    }
    return {};
}

}  // namespace

SpectrumWindow::SpectrumWindow(CDibDoc* document, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_tabs(new QTabBar(this)),
      m_stack(new QStackedWidget(this)),
      m_scroll(new QScrollArea(this)),
      m_picture(new QLabel(this)),
      m_plot(new RadialPlot(this)) {
    // Tabs are added in the order of Page (Magnitude 0, Phase 1, Radial 2), because CurrentPage
    // and ShowPage cast between the tab index and the enum.
    m_tabs->addTab(QStringLiteral("Magnitude"));
    m_tabs->addTab(QStringLiteral("Phase"));
    m_tabs->addTab(QStringLiteral("Radial power"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setBackgroundRole(QPalette::Dark);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_picture);
    m_scroll->setWidgetResizable(true);
    // The filter sees the viewport's resizes, so a fitted picture is scaled again whenever the
    // room changes.
    m_scroll->viewport()->installEventFilter(this);
    // The scroll area holds both spectrum pictures, and the plot has its own page. ShowPicture
    // switches between them by widget, not by index.
    m_stack->addWidget(m_scroll);
    m_stack->addWidget(m_plot);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { ShowPicture(); });
    // Operations and colour changes do not all tell the document's views; a
    // look at the Result's version a few times a second catches every one.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, [this] { FollowDocument(); });
    idle->start(kIdleCheckMs);
    // Computes once at construction, so the window opens with the current spectrum and
    // m_nShownVersion already matches the document.
    OnUpdate();
}

void SpectrumWindow::FollowDocument() {
    // Without a document the timer does nothing, and the pages keep showing "No picture" and an
    // empty plot.
    if (m_document == nullptr) {
        return;
    }
    if (m_document->ResultVersion() != m_nShownVersion) {
        OnUpdate();
    }
    // Save As renames the document without changing its Result.
    if (const QString title = Title(); windowTitle() != title) {
        setWindowTitle(title);
    }
}

QString SpectrumWindow::Title() const {
    // Dereferences m_document with no check; both callers here call it only after checking that
    // m_document is not null.
    return QStringLiteral("Spectrum of %1").arg(FromUtf8(m_document->GetTitle()));
}

SpectrumWindow::~SpectrumWindow() = default;

CDocument* SpectrumWindow::Document() const {
    return m_document;
}

void SpectrumWindow::OnUpdate() {
    // Both images are cleared first, so a Result that cannot be transformed leaves "No picture"
    // rather than the previous spectrum.
    m_magnitude = QImage();
    m_phase = QImage();
    RadialSpectrum radial;
    RadiusRange range;
    if (m_document != nullptr) {
        m_nShownVersion = m_document->ResultVersion();
        setWindowTitle(Title());
        CFourierTransform& engine = m_document->m_Fourier;
        const CSize size = engine.m_sizePicture;
        // Without a DIB handle the facts stay default and fail the test below, so nothing is
        // computed.
        const DibFacts facts = m_document->m_hDIB ? DibDescribe(m_document->m_hDIB.Lock()) : DibFacts{};
        // Only a Result the engine is set up for can be transformed.
        if (facts.isInfoHeader && facts.bitCount == 24 && facts.size == size && size.cx > 0) {
            // The busy cursor lasts for the transform and for all three results derived from it.
            WaitCursor wait;
            // One spectrum, computed once, feeds the magnitude picture, the phase picture and the
            // radial average. DibPixels is given the colour-table size from the same facts.
            const std::vector<CComplex> spectrum =
                PictureSpectrum(engine, DibPixels(m_document->m_hDIB.Lock(), facts.colorTableBytes));
            m_magnitude = DibToImage(SpectrumMagnitudeDib(spectrum, size, SpectrumColors::Channels));
            m_phase = DibToImage(SpectrumPhaseDib(spectrum, size, SpectrumColors::Channels));
            radial = ComputeRadialSpectrum(spectrum, size);
            range = DefaultFitRange(size);
        }
    }
    // Called even when nothing was computed: the plot then gets an empty spectrum and shows
    // nothing, instead of an older one.
    m_plot->SetSpectrum(std::move(radial), range);
    ShowPicture();
}

void SpectrumWindow::ShowPage(Page page) {
    // The cast relies on the tab order matching Page. QTabBar emits currentChanged only when the
    // index actually changes, and that signal runs ShowPicture.
    m_tabs->setCurrentIndex(static_cast<int>(page));
}

SpectrumWindow::Page SpectrumWindow::CurrentPage() const {
    return static_cast<Page>(m_tabs->currentIndex());
}

void SpectrumWindow::SetZoom(int zoom) {
    m_zoom = zoom;
    ShowPicture();
}

void SpectrumWindow::ShowPicture() {
    // The plot scales itself to its widget, so the magnification applies only to the two pictures.
    if (CurrentPage() == Page::Radial) {
        m_stack->setCurrentWidget(m_plot);
        return;
    }
    m_stack->setCurrentWidget(m_scroll);
    const QImage& image = CurrentPage() == Page::Magnitude ? m_magnitude : m_phase;
    if (image.isNull()) {
        // QLabel::setText replaces any pixmap shown before.
        m_picture->setText(QStringLiteral("No picture"));
        return;
    }
    if (m_zoom == ZOOM_FIT) {
        // Enlarged by whole pixels' copies, so that each frequency stays a sharp square; reduced smoothly.
        const QSize room = m_scroll->viewport()->size().expandedTo(QSize(1, 1));
        const QSize fit = image.size().scaled(room, Qt::KeepAspectRatio);
        // For example, a 256×256 spectrum in a 700×500 viewport fits to 500×500. That is larger
        // than 256, so Fast (nearest pixel) scaling is used. In a 200×150 viewport it fits to
        // 150×150 and is smoothed.
        const auto mode = fit.width() > image.width() ? Qt::FastTransformation : Qt::SmoothTransformation;
        m_picture->setPixmap(QPixmap::fromImage(image.scaled(fit, Qt::IgnoreAspectRatio, mode)));
    } else {
        // Whole pixels, so that every frequency keeps its own square.
        m_picture->setPixmap(QPixmap::fromImage(image.scaled(image.size() * m_zoom, Qt::IgnoreAspectRatio,
                                                             Qt::FastTransformation)));
    }
}

// The picture fits the room the scroll area has, which is known only once the
// scroll area itself has been resized.
bool SpectrumWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only viewport resizes in fit mode matter, because fixed magnifications do not depend on the
    // room.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom == ZOOM_FIT) {
        ShowPicture();
    }
    // The event is passed on, not consumed, so the viewport still lays itself out.
    return QWidget::eventFilter(watched, event);
}

QImage SpectrumWindow::ShownImage() const {
    switch (CurrentPage()) {
        case Page::Magnitude: return m_magnitude;
        case Page::Phase: return m_phase;
        case Page::Radial: break;
    }
    // OnUpdate sets the pictures and the spectrum together, so a null magnitude also means the
    // plot has no data.
    if (m_magnitude.isNull()) {  // no spectrum, nothing plotted
        return {};
    }
    // The plot is rendered at no less than its 640×480 preferred size. A plot widget that is
    // hidden or tiny still exports at 640×480.
    return m_plot->ToImage(m_plot->size().expandedTo(m_plot->sizeHint()));
}

bool SpectrumWindow::SaveTo(const QString& path) const {
    const QByteArray format = FormatFor(path);
    const QImage image = ShownImage();
    if (format.isEmpty() || image.isNull()) {
        return false;
    }
    // Written beside the target and put in its place only when complete.
    QSaveFile file(path);
    // The chain stops at the first failure. A QSaveFile destroyed without commit discards its
    // temporary file, so the target is left as it was.
    return file.open(QIODevice::WriteOnly) && image.save(&file, format.constData(), 90) && file.commit();
}

void SpectrumWindow::CopyToClipboard() const {
    const QImage image = ShownImage();
    if (!image.isNull()) {
        // With nothing shown, the clipboard keeps its previous contents.
        QGuiApplication::clipboard()->setImage(image);
    }
}

void SpectrumWindow::PrintTo(QPrinter& printer) const {
    QPainter painter(&printer);
    // The viewport is the printable page in device pixels.
    const QRect page = painter.viewport();
    if (CurrentPage() == Page::Radial) {
        // The plot is drawn as lines and text at the printer's resolution, not copied from a
        // screen-sized image.
        m_plot->Render(painter, QRectF(page));  // drawn at the printer's resolution
        return;
    }
    const QImage image = ShownImage();
    if (image.isNull()) {
        return;
    }
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    // The picture is centred on the page. For example, a 256×256 picture on a 4800×6600 page
    // scales to 4800×4800 and starts 900 pixels down.
    painter.setViewport(page.x() + (page.width() - size.width()) / 2, page.y() + (page.height() - size.height()) / 2,
                        size.width(), size.height());
    // Mapping the image's own rectangle onto that viewport makes the painter scale the picture;
    // drawImage at 0,0 then fills the centred square.
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
}

void SpectrumWindow::AskAndSave() {
    // Indexed by Page, so the order must follow the enum.
    static const char* const kSuffixes[] = {"-spectrum", "-phase", "-radial"};
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = ".png";
    // The proposed name is the document's base name, or "picture" without a document, plus the
    // page's ending. On the Phase page it ends in "-phase.png".
    request.initialName = GetBaseName(m_document != nullptr ? m_document->GetTitle() : std::string("picture")) +
                          kSuffixes[static_cast<int>(CurrentPage())] + ".png";
    request.filter = "PNG picture (*.png)|*.png|Bitmap (*.bmp)|*.bmp|JPEG picture (*.jpg)|*.jpg||";
    request.promptOverwrite = true;
    std::string path;
    // A cancelled dialog saves nothing and reports nothing.
    if (!CurrentShell().ShowFileDialog(request, path)) {
        return;
    }
    if (!SaveTo(FromUtf8(path))) {
        ShowMessage(path + ": the spectrum could not be saved", MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

void SpectrumWindow::AskAndPrint() {
    // A printer of its own, made for each print.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        PrintTo(printer);
    }
}

bool SpectrumWindow::OnCommand(int id) {
    switch (id) {
        case ID_VIEW_FIT: SetZoom(ZOOM_FIT); return true;
        case ID_VIEW_100: SetZoom(ZOOM_100); return true;
        case ID_VIEW_200: SetZoom(ZOOM_200); return true;
        case ID_VIEW_400: SetZoom(ZOOM_400); return true;
        // Steps from the current magnification, whatever it is.
        case ID_NEXT_MAGN: SetZoom(NextMagnification(m_zoom)); return true;
        case ID_PREV_MAGN: SetZoom(PrevMagnification(m_zoom)); return true;
        // The window has no file of its own, so Save and Save As both ask for a path.
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS: AskAndSave(); return true;
        case ID_EDIT_COPY: CopyToClipboard(); return true;
        case ID_FILE_PRINT: AskAndPrint(); return true;
        case ID_FILE_PRINT_PREVIEW: {
            QPrintPreviewDialog preview(this);
            // The preview draws each page through PrintTo, the same path as real printing.
            connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
            preview.exec();
            return true;
        }
        default: return false;
    }
}

bool SpectrumWindow::OnUpdateCommand(int id, CommandState& state) {
    const bool picturePage = CurrentPage() != Page::Radial;
    // Only the Phase page tests the phase picture. Magnitude and Radial both test m_magnitude, the
    // same rule ShownImage uses for the plot.
    const bool shows = !(CurrentPage() == Page::Phase ? m_phase : m_magnitude).isNull();
    switch (id) {
        case ID_VIEW_FIT:
        case ID_VIEW_100:
        case ID_VIEW_200:
        case ID_VIEW_400: {
            const int zoom = id == ID_VIEW_FIT ? ZOOM_FIT
                             : id == ID_VIEW_100 ? ZOOM_100
                             : id == ID_VIEW_200 ? ZOOM_200
                                                 : ZOOM_400;
            // On the radial page the magnification items are disabled but still show which one is
            // current.
            state.enabled = picturePage;
            state.checked = zoom == m_zoom;
            return true;
        }
        case ID_NEXT_MAGN:
        case ID_PREV_MAGN: state.enabled = picturePage; return true;
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
        case ID_EDIT_COPY:
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW: state.enabled = shows; return true;
        // Unknown commands are left to other command targets.
        default: return false;
    }
}
