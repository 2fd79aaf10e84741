/*
 * Sends the document's menu commands to its CDibDoc and supplies the framework's Save, which
 * writes to the document's path or asks for a path first. OnCommand and OnUpdateCommand claim the
 * same ids, so a command this target carries out is also one it reports a state for.
 */
#include "ui/DocumentCommands.h"

#include "document/DibDoc.h"
#include "platform/Shell.h"
#include "ui/CommandIds.h"

// Returns true for each id it carries out, which ends the search in CMainFrame::Route. Any other
// id returns false and passes on to the frame and then the application.
bool DocumentCommands::OnCommand(int id) {
    switch (id) {
    case ID_FILE_OPEN: m_document.OnFileOpen(); return true;
    case ID_FILE_SAVE: SaveToItsFile(m_document); return true;
    case ID_FILE_SAVE_AS: m_document.OnFileSaveAs(); return true;
    case ID_FOURIER_QUEUE: m_document.OnFourierQueue(); return true;
    case ID_EXECUTE_ALL_QUEUES: m_document.OnExecuteAllQueues(); return true;
    case ID_SAVE_FOURIER: m_document.OnSaveFourierTransform(); return true;
    case ID_ASK_BEFORE_DELETE: m_document.OnAskBeforeDelete(); return true;
    case ID_SET_ONE_FREQUENCY: m_document.OnSetOneFrequency(); return true;
    default: return false;
    }
}

// Claims the same ids as OnCommand. Only Ask Before Delete changes the state, taking its check
// mark from the document; the other ids leave the state as the caller passed it in.
bool DocumentCommands::OnUpdateCommand(int id, CommandState& state) {
    switch (id) {
    case ID_ASK_BEFORE_DELETE:
        state.checked = m_document.OnUpdateAskBeforeDelete();
        return true;
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FOURIER_QUEUE:
    case ID_EXECUTE_ALL_QUEUES:
    case ID_SAVE_FOURIER:
    case ID_SET_ONE_FREQUENCY:
        return true;
    default:
        return false;
    }
}

// A document with an empty path first gets a save dialog preset to .bmp and to the document's
// title. Cancelling that dialog returns false without writing anything. Views are repainted only
// after a successful write.
bool SaveToItsFile(CDibDoc& document) {
    std::string path = document.GetPathName();
    if (path.empty()) {
        FileDialogRequest request;
        request.save = true;
        request.defaultExtension = ".bmp";
        request.initialName = document.GetTitle();
        request.filter = "BMP Files (*.bmp)|*.bmp||";
        request.promptOverwrite = true;
        if (!CurrentShell().ShowFileDialog(request, path)) {
            return false;
        }
    }
    const Outcome saved = document.SaveDocument(path);
    TellUntold(saved);
    if (!saved) {
        return false;
    }
    document.UpdateAllViews();
    return true;
}
