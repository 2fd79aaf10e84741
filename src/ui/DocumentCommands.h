#pragma once

#include "ui/CommandTarget.h"

class CDibDoc;

// The commands a document handles: its own File Open and Save As, the framework's
// Save, the queue, the Fourier file and Set One Frequency.
class DocumentCommands : public CommandTarget {
public:
    explicit DocumentCommands(CDibDoc& document) : m_document(document) {}

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

private:
    CDibDoc& m_document;
};

// The framework's Save: to the document's path, or through a save dialog when it
// has none. True when the document was written.
bool SaveToItsFile(CDibDoc& document);
