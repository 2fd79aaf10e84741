/*
 * The application object. It owns the main frame and, for each open document, an entry pairing it
 * with its command handler. New and opened documents are adopted and shown in a child window, and
 * a document is dropped when its last window closes. Opening a path that is already open brings
 * its window forward. A path that cannot be read is removed from the recent-file list. It also
 * handles the application-wide commands: New, Open, recent files, Print Setup, Exit and About. Its
 * printer is made on first use and shared.
 */
#include "ui/TransformApp.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>

#include "dialogs/AboutDlg.h"
#include "document/DibDoc.h"
#include "platform/Shell.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/DocumentCommands.h"
#include "ui/MainFrame.h"
#include "ui/ProgramResources.h"
#include "ui/QtShell.h"
#include "ui/QtText.h"
#include "ui/DibView.h"

namespace {

// Base name of new documents: Ondulix1, Ondulix2, …
constexpr const char* kUntitledBase = "Ondulix";
// File dialog of File Open without a document: bitmaps first, then every picture the program reads.
constexpr const char* kOpenFilter =
    "BMP Files (*.bmp)|*.bmp|Pictures and Fourier files (*.bmp;*.jpg;*.ft)|*.bmp;*.jpg;*.ft|All files|*||";

QString CanonicalPath(const QString& path) {
    const QFileInfo info(path);
    // Existing files compare by canonical path, so links and "..", for example, do not make two
    // documents of one file. Missing files fall back to the absolute path.
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

}  // namespace

struct CTransformApp::DocumentEntry {
    // commands is built from *document, which works because document is declared first and so is
    // set first.
    explicit DocumentEntry(std::unique_ptr<CDibDoc> doc) : document(std::move(doc)), commands(*document) {}

    std::unique_ptr<CDibDoc> document;
    DocumentCommands commands;
};

CTransformApp::CTransformApp(int& argc, char** argv) : QApplication(argc, argv) {}

CTransformApp::~CTransformApp() {
    ShutDown();
}

void CTransformApp::ShutDown() {
    // The frame and its windows go before the documents they show.
    m_frame.reset();
    m_documents.clear();
    m_untitledCount = 0;
}

bool CTransformApp::InitMainFrame(QtShell& shell) {
    m_shell = &shell;
    m_table = ProgramCommandTable();
    // An empty error means the table was read.
    if (!m_table.error.empty()) {
        ShowMessage("The command table cannot be read: " + m_table.error, MessageButtons::Ok, MessageIcon::Stop);
        return false;
    }
    m_frame = std::make_unique<CMainFrame>(m_table, *this, [](CDibDoc& document) -> QWidget* {
        return new CDibView(document);
    });
    m_frame->setWindowIcon(ProgramIcon());
    // Each closed child window may end its document; see OnChildWindowClosed.
    connect(m_frame.get(), &CMainFrame::childWindowClosed, this, &CTransformApp::OnChildWindowClosed);
    connect(m_frame.get(), &CMainFrame::filesDropped, this, [this](const QStringList& paths) {
        for (const QString& path : paths) {
            OpenDocumentFile(path);
        }
    });
    return true;
}

CTransformApp::DocumentEntry& CTransformApp::Adopt(std::unique_ptr<CDibDoc> document) {
    // Entries are held by unique_ptr, so the reference returned stays valid when the vector grows.
    m_documents.push_back(std::make_unique<DocumentEntry>(std::move(document)));
    return *m_documents.back();
}

void CTransformApp::ShowWindowOf(DocumentEntry& open) {
    m_frame->AddChildWindow(*open.document, open.commands);
}

CDibDoc* CTransformApp::NewDocument() {
    auto document = std::make_unique<CDibDoc>();
    if (!document->OnNewDocument()) {
        return nullptr;
    }
    // Pre-incremented, so the first new document is Ondulix1. Only ShutDown resets the count.
    document->SetTitle(kUntitledBase + std::to_string(++m_untitledCount));
    DocumentEntry& open = Adopt(std::move(document));
    ShowWindowOf(open);
    return open.document.get();
}

CDibDoc* CTransformApp::OpenDocumentFile(const QString& path) {
    const QString wanted = CanonicalPath(path);
    for (const auto& open : m_documents) {
        const QString own = FromUtf8(open->document->GetPathName());
        // Untitled documents have no path and never match.
        if (!own.isEmpty() && CanonicalPath(own) == wanted) {
            // The existing document is returned even when it has no window to bring forward.
            if (const auto windows = m_frame->WindowsOf(*open->document); !windows.empty()) {
                m_frame->MdiArea()->setActiveSubWindow(windows.front());
            }
            return open->document.get();
        }
    }
    const std::string file = ToUtf8(QFileInfo(path).absoluteFilePath());
    auto document = std::make_unique<CDibDoc>();
    const Outcome opened = document->OpenDocument(file);
    // Shows any message the opening produced that was not already shown.
    TellUntold(opened);
    // A picture that was read but could not be prepared opens as an empty document.
    const bool pictureRead = !document->GetPathName().empty();
    // Only a failure with nothing read ends here; that file also leaves the recent-file list.
    if (opened.IsFailed() && !pictureRead) {
        if (m_shell != nullptr) {
            m_shell->RemoveFromRecentFileList(FromUtf8(file));
        }
        return nullptr;
    }
    DocumentEntry& open = Adopt(std::move(document));
    ShowWindowOf(open);
    return open.document.get();
}

std::vector<CDibDoc*> CTransformApp::Documents() const {
    std::vector<CDibDoc*> documents;
    for (const auto& open : m_documents) {
        documents.push_back(open->document.get());
    }
    return documents;
}

QPrinter& CTransformApp::Printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

// A document ends with its last window.
void CTransformApp::OnChildWindowClosed(CDibDoc* document) {
    // Nothing is removed while another window still shows the document, or once the frame is gone
    // during shut-down.
    if (!m_frame || m_frame->HasAnyWindowOf(*document)) {
        return;
    }
    // Erasing the entry destroys the document and its command handler.
    std::erase_if(m_documents, [document](const auto& open) { return open->document.get() == document; });
}

// --- Commands --------------------------------------------------------------------------------

bool CTransformApp::OnCommand(int id) {
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4) {
        // The four recent-file commands map to indexes 0 to 3.
        OnRecentFile(id - ID_FILE_MRU_FILE1);
        return true;
    }
    switch (id) {
    case ID_FILE_NEW: NewDocument(); return true;
    case ID_FILE_OPEN: OnFileOpen(); return true;
    case ID_FILE_PRINT_SETUP: OnPrintSetup(); return true;
    case ID_APP_EXIT: m_frame->close(); return true;
    case ID_APP_ABOUT: OnHelpAbout(); return true;
    default: return false;
    }
}

bool CTransformApp::OnUpdateCommand(int id, CommandState& state) {
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4) {
        // Enabled only when the list has that entry; the third entry needs at least three files.
        state.enabled = m_shell != nullptr && id - ID_FILE_MRU_FILE1 < m_shell->RecentFiles().size();
        return true;
    }
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_EXIT:
    case ID_APP_ABOUT:
        return true;
    default:
        return false;
    }
}

void CTransformApp::OnFileOpen() {
    FileDialogRequest request;
    request.filter = kOpenFilter;
    std::string path;
    if (CurrentShell().ShowFileDialog(request, path)) {
        OpenDocumentFile(FromUtf8(path));
    }
}

void CTransformApp::OnRecentFile(int index) {
    const QStringList files = m_shell != nullptr ? m_shell->RecentFiles() : QStringList();
    // Checked again here, since the list may have shrunk since the menu was updated.
    if (index < files.size()) {
        OpenDocumentFile(files[index]);
    }
}

void CTransformApp::OnPrintSetup() {
    // Edits the shared printer, so later printing uses the choices made here.
    QPrintDialog dialog(&Printer(), m_frame.get());
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.exec();
}

void CTransformApp::OnHelpAbout() {
    CAboutDlg about;
    about.DoModal();
}
