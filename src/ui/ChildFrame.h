#pragma once

#include <QMdiSubWindow>

class CDibDoc;
class CommandTarget;

// A child window of the main frame: one view of one document. Closing the last
// window of a modified document first asks whether to save it.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CChildFrame(CDibDoc& document, QWidget* view);

    CDibDoc& Document() const { return m_document; }
    // The view as a command target; null when the view takes no commands.
    CommandTarget* ViewTarget() const;

signals:
    // Asked before the window closes; the frame sets `allowed` to false to keep it.
    void closeRequested(CChildFrame* window, bool& allowed);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CDibDoc& m_document;
};
