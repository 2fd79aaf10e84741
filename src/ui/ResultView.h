/*
 * Declares a widget that is both a document view and a command target for one CDibDoc. It holds
 * the document by reference, so the document must outlive the view; OnUpdate only schedules a
 * repaint.
 */
#pragma once

#include <QWidget>

#include "ui/CommandTarget.h"
#include "ui/DocumentView.h"

class CDibDoc;

// A plain view of a document's Result at 100%, with Fourier Modifications.
class ResultView : public QWidget, public DocumentView, public CommandTarget {
    Q_OBJECT

public:
    explicit ResultView(CDibDoc& document, QWidget* parent = nullptr);

    CDocument* Document() const override;
    void OnUpdate() override { update(); }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDibDoc& m_document;
};
