#pragma once

#include <functional>

#include <QMainWindow>
#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "platform/Shell.h"
#include "ui/ProgressDisplay.h"

class DocumentView;
class QDialog;
class QMdiSubWindow;

// The shell of the desktop program: the core's platform services on real
// windows. Message boxes and dialogs are modal to the main window; the active
// document is found through the main window's QMdiArea, whose sub-windows
// show documents through widgets that implement DocumentView.
class QtShell : public QObject, public Shell {
    Q_OBJECT

public:
    // How many files the recent-file list keeps.
    static constexpr int kRecentFileCount = 4;

    explicit QtShell(QObject* parent = nullptr);
    ~QtShell() override;

    // The main frame hands over its window and the area of its child windows.
    void SetMainWindow(QMainWindow* window, QMdiArea* area);
    QMainWindow* MainWindow() const { return m_mainWindow; }

    MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    // The designed text with the reason under it.
    void ShowFailure(std::string_view text, std::string_view reason, MessageIcon icon) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void RestoreWaitCursor() override;
    // Long work shows its step and percentage over the main window (see ProgressDisplay).
    void ShowProgress(int percent) override;
    void ShowProgressStep(std::string_view step) override;
    ProgressDisplay& Progress() { return m_progress; }
    bool ShowFileDialog(const FileDialogRequest& request, std::string& path) override;

    void UpdateAllViews(const void* document) override;
    void AddToRecentFileList(const std::string& path) override;
    std::string CommandLine() override;
    // The text CommandLine returns (the file named at start-up, normally).
    void SetCommandLine(std::string text) { m_commandLine = std::move(text); }

    bool HasMainWindow() override;
    bool HasActiveChildWindow() override;
    bool HasActiveView() override;
    CDocument* ActiveViewDocument() override;
    void ActivateNextChildWindow() override;

    int RunModal(ModalDialog& dialog) override;

    // The recent files, most recent first, from the settings.
    QStringList RecentFiles() const;
    // Takes a path off the list (a file that could not be opened).
    void RemoveFromRecentFileList(const QString& path);

    // Called with every message box and dialog window just before it runs
    // modally; tests act as the user through it.
    void SetModalObserver(std::function<void(QDialog&)> observer) { m_modalObserver = std::move(observer); }

signals:
    // The recent-file list changed; the File menu follows it.
    void recentFilesChanged(const QStringList& files);

private:
    // A message box with the designed text, and the reason under it when there is one.
    MessageAnswer ShowBox(std::string_view text, std::string_view reason, MessageButtons buttons, MessageIcon icon);
    // The view in the current child window, null when it shows none.
    DocumentView* CurrentView() const;
    QMdiSubWindow* CurrentChildWindow() const;
    // The parent for modal windows: the main window, or the active window.
    QWidget* ModalParent() const;
    void StoreRecentFiles(const QStringList& files);
    // Runs a modal window with the normal pointer, whatever the wait cursor.
    int RunWithArrowCursor(const std::function<int()>& run);

    QPointer<QMainWindow> m_mainWindow;
    QPointer<QMdiArea> m_mdiArea;
    int m_waitDepth = 0;
    ProgressDisplay m_progress;
    std::string m_commandLine;
    std::function<void(QDialog&)> m_modalObserver;
};
