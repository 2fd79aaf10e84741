#pragma once

#include <memory>
#include <vector>

#include <QApplication>
#include <QStringList>

#include "ui/CommandTable.h"
#include "ui/CommandTarget.h"

class CDibDoc;
class CMainFrame;
class DocumentCommands;
class QPrinter;
class QtShell;

// The application: one document type (CDibDoc), the main frame, the commands
// that need no document (New, Open, Print Setup, the recent files, Exit, About).
class CTransformApp : public QApplication, public CommandTarget {
    Q_OBJECT

public:
    CTransformApp(int& argc, char** argv);
    ~CTransformApp() override;

    // Makes the main frame from the command table; false when the table cannot be read.
    bool InitMainFrame(QtShell& shell);
    CMainFrame* MainFrame() const { return m_frame.get(); }
    // Closes the main frame and every document without asking, as the end of the program does.
    void ShutDown();
    const CommandTable& Commands() const { return m_table; }

    // File New: a document without a picture, titled Ondulix1, Ondulix2, …
    CDibDoc* NewDocument();
    // Opens a file as a new document in its own window; an open document of the
    // same path is activated instead. Null when it cannot be opened.
    CDibDoc* OpenDocumentFile(const QString& path);
    // The open documents, in the order they were made.
    std::vector<CDibDoc*> Documents() const;
    // The printer that Print Setup chooses and printing uses.
    QPrinter& Printer();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

private:
    struct DocumentEntry;

    DocumentEntry& Adopt(std::unique_ptr<CDibDoc> document);
    void ShowWindowOf(DocumentEntry& open);
    void OnChildWindowClosed(CDibDoc* document);
    void OnFileOpen();
    void OnRecentFile(int index);
    void OnPrintSetup();
    void OnHelpAbout();

    CommandTable m_table;
    std::unique_ptr<CMainFrame> m_frame;
    std::vector<std::unique_ptr<DocumentEntry>> m_documents;
    std::unique_ptr<QPrinter> m_printer;
    QtShell* m_shell = nullptr;
    int m_untitledCount = 0;
};
