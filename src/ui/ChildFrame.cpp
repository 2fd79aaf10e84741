#include "ui/ChildFrame.h"

#include <QCloseEvent>
#include <QMenu>

#include "ui/CommandTarget.h"

CChildFrame::CChildFrame(CDibDoc& document, QWidget* view) : m_document(document) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    view->setFocusPolicy(Qt::StrongFocus);
    // The frame's Ctrl+F4 closes the active child window; the same key on every child's
    // window menu would make it ambiguous as soon as two are open.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) {
                action->setShortcuts({});
            }
        }
    }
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
