#include "ui/ChildFrame.h"

#include <QCloseEvent>

#include "ui/CommandTarget.h"

CChildFrame::CChildFrame(CDibDoc& document, QWidget* view) : m_document(document) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    view->setFocusPolicy(Qt::StrongFocus);
}

CommandTarget* CChildFrame::ViewTarget() const {
    return dynamic_cast<CommandTarget*>(widget());
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    bool allowed = true;
    emit closeRequested(this, allowed);
    if (!allowed) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
