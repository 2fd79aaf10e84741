/*
 * Shows a CDibDoc's Result picture at its own size, in the top-left corner on a grey ground, and
 * carries out the Fourier Modifications command. OnCommand runs the document's operation with its
 * dialog, shows any outcome that needs telling, then repaints. OnUpdateCommand claims only that
 * one command.
 */
#include "ui/ResultView.h"

#include <QPainter>

#include "document/DibDoc.h"
#include "platform/Shell.h"
#include "ui/DibImage.h"
#include "view/ViewLayout.h"
#include "ui/CommandIds.h"


ResultView::ResultView(CDibDoc& document, QWidget* parent) : QWidget(parent), m_document(document) {
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDocument* ResultView::Document() const {
    return &m_document;
}

bool ResultView::OnCommand(int id) {
    if (id != ID_FOURIER_MODIFY) {
        return false;
    }
    if (const Outcome done = m_document.RunOperation(RUN_WITH_DIALOG); done.NeedsTelling()) {
        ShowMessage(done.Reason(), MessageButtons::Ok, MessageIcon::Exclamation);
    }
    update();
    return true;
}

bool ResultView::OnUpdateCommand(int id, CommandState& /*state*/) {
    return id == ID_FOURIER_MODIFY;
}

void ResultView::paintEvent(QPaintEvent* /*event*/) {
    StatusPaneText() = SizeStatusText(m_document.GetPictureSize());
    QPainter painter(this);
    painter.fillRect(rect(), QColor(200, 200, 200));
    painter.drawImage(0, 0, DibToImage(m_document.GetResultDib()));
}
