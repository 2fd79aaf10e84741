#pragma once

#include <cstdint>

#include <QImage>
#include <QWidget>

#include "ui/CommandTarget.h"
#include "ui/DocumentView.h"

class CDibDoc;
class QLabel;
class QPrinter;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class RadialPlot;

// The spectrum of a document's Result in a child window of its own: the log
// magnitude picture, the phase picture and the radial power plot, one at a
// time. It follows the document: after each change of the Result it shows the
// new spectrum, at once when the document updates its views and otherwise as
// soon as the program is idle. It is not a view of the picture: Save, Copy and
// Print act on what it shows.
class SpectrumWindow : public QWidget, public DocumentView, public CommandTarget {
public:
    enum class Page { Magnitude, Phase, Radial };

    explicit SpectrumWindow(CDibDoc* document, QWidget* parent = nullptr);
    ~SpectrumWindow() override;

    // DocumentView: the document whose Result it shows; OnUpdate computes it again.
    CDocument* Document() const override;
    void OnUpdate() override;

    // CommandTarget: the magnifications, Save, Save As, Copy and Print.
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    void ShowPage(Page page);
    Page CurrentPage() const;
    // Magnification of the spectrum pictures, as the picture view's: ZOOM_FIT, ZOOM_100, ZOOM_200 or ZOOM_400.
    void SetZoom(int zoom);
    int Zoom() const { return m_zoom; }

    // What the window shows as a picture: the spectrum picture at its own size,
    // or the plot at the size of the window (at least its preferred size).
    QImage ShownImage() const;
    // Writes ShownImage as PNG, bitmap or JPEG by the path's ending; false when it cannot.
    bool SaveTo(const QString& path) const;
    // Puts ShownImage on the clipboard.
    void CopyToClipboard() const;
    // Prints ShownImage as large as the page allows, keeping its shape.
    void PrintTo(QPrinter& printer) const;

    const RadialPlot& Plot() const { return *m_plot; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the picture of the current page at the current magnification.
    void ShowPicture();
    void AskAndSave();
    void AskAndPrint();
    // Computes again when the document's Result changed since the last time, and
    // takes a new title when the document was renamed.
    void FollowDocument();
    // "Spectrum of " and the document's title.
    QString Title() const;

    CDibDoc* m_document;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    QScrollArea* m_scroll;
    QLabel* m_picture;
    RadialPlot* m_plot;
    QImage m_magnitude;
    QImage m_phase;
    int m_zoom = 0;
    std::uint64_t m_nShownVersion = 0;  // the document's ResultVersion when last computed
};
