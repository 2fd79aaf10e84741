#pragma once

class CDocument;
// A widget that shows one document; the Qt shell finds documents and repaints through it.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual CDocument* Document() const = 0;  // null for a view without a document
    virtual void OnUpdate() = 0;              // the document changed: repaint
};
