/*
 * Implements the core's platform services on Qt widgets. Message boxes, file dialogs and
 * template-based dialogs all open over ModalParent and run through RunWithArrowCursor, and each is
 * handed to the modal observer just before it executes. BeginWaitCursor and EndWaitCursor keep a
 * nesting depth: only the outermost pair sets the override cursor and starts or finishes the
 * ProgressDisplay. The active document is found through the QMdiArea given to SetMainWindow. The
 * recent-file list lives in QSettings under one key, and each stored change is emitted as
 * recentFilesChanged.
 */
#include "ui/QtShell.h"

#include <cstdio>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTextDocument>
#include <QPushButton>
#include <QSettings>

#include "ui/DialogWindow.h"
#include "ui/DocumentView.h"
#include "ui/FileFilter.h"
#include "ui/ProgramResources.h"
#include "ui/QtText.h"

namespace {

const QString kRecentFilesKey = QStringLiteral("RecentFiles");

// Maps the core's icon kinds onto QMessageBox icons; a value outside the enum gets no icon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None: return QMessageBox::NoIcon;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Exclamation: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Stop: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Maps the core's button sets onto standard buttons; a value outside the enum gets Ok alone.
QMessageBox::StandardButtons BoxButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return QMessageBox::Ok;
        case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The first button is the default, as the core's questions expect.
QMessageBox::StandardButton DefaultButton(MessageButtons buttons) {
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? QMessageBox::Ok : QMessageBox::Yes;
}

// The answer for the button pressed; a box closed otherwise answers as Escape would.
MessageAnswer Answer(QMessageBox::StandardButton pressed, MessageButtons buttons) {
    switch (pressed) {
        case QMessageBox::Ok: return MessageAnswer::Ok;
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        default: break;
    }
    // Reached when the pressed value names none of the four buttons. The answer then matches what
    // Escape means for that set: Ok for a lone Ok, No for YesNo (which has no Cancel), and Cancel
    // otherwise.
    switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::YesNo: return MessageAnswer::No;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

}  // namespace

// Registers the compiled-in resources at construction, so icons and dialog templates can be found
// from the first call on.
QtShell::QtShell(QObject* parent) : QObject(parent) {
    InitProgramResources();
}

QtShell::~QtShell() {
    // Unwinds any waits still open, so each override cursor pushed here is popped and the progress
    // display is finished.
    while (m_waitDepth > 0) {
        EndWaitCursor();
    }
    // Clears the global shell only when it is this one; a different shell made current stays
    // current.
    if (&CurrentShell() == this) {
        SetCurrentShell(nullptr);
    }
}

void QtShell::SetMainWindow(QMainWindow* window, QMdiArea* area) {
    m_mainWindow = window;
    m_mdiArea = area;
}

QWidget* QtShell::ModalParent() const {
    // An open modal dialog comes first, so a box raised from inside a dialog opens above that
    // dialog rather than behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    // The cast gives both branches of the conditional one type. Without a main window, the active
    // window is used, which may be null.
    return m_mainWindow != nullptr ? static_cast<QWidget*>(m_mainWindow) : QApplication::activeWindow();
}

int QtShell::RunWithArrowCursor(const std::function<int()>& run) {
    // A modal window replaces the wait cursor; the work behind it gets it back.
    const bool waiting = m_waitDepth > 0;
    if (waiting) {
        // The override cursor is a stack, so the restore below pops only the arrow and the wait
        // cursor comes back after the modal window closes.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const int result = run();
    if (waiting) {
        QGuiApplication::restoreOverrideCursor();
    }
    return result;
}

MessageAnswer QtShell::ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    return ShowBox(text, {}, buttons, icon);
}

void QtShell::ShowFailure(std::string_view text, std::string_view reason, MessageIcon icon) {
    ShowBox(text, reason, MessageButtons::Ok, icon);
}

MessageAnswer QtShell::ShowBox(std::string_view text, std::string_view reason, MessageButtons buttons,
                               MessageIcon icon) {
    // Plain-text format, so characters in the core's text are never read as markup.
    QMessageBox box(BoxIcon(icon), FromUtf8(kAppCaption), FromUtf8(text), BoxButtons(buttons), ModalParent());
    box.setTextFormat(Qt::PlainText);
    // The reason goes under the designed text; as markup, so that no character of it is taken for markup.
    if (!reason.empty()) {
        box.setInformativeText(Qt::convertFromPlainText(FromUtf8(reason)));
    }
    box.setDefaultButton(DefaultButton(buttons));
    // With a lone Ok button, Escape presses Ok, so closing the box answers Ok.
    if (buttons == MessageButtons::Ok) {
        box.setEscapeButton(QMessageBox::Ok);
    }
    // The observer sees the fully set-up box before exec. The pressed button travels as an int
    // because the lambda must return int.
    const int pressed = RunWithArrowCursor([&] {
        if (m_modalObserver) {
            m_modalObserver(box);
        }
        box.exec();
        return static_cast<int>(box.standardButton(box.clickedButton()));
    });
    return Answer(static_cast<QMessageBox::StandardButton>(pressed), buttons);
}

void QtShell::BeginWaitCursor() {
    // Post-increment, so only the step from zero to one sets the cursor and starts the progress
    // display; nested calls only count.
    if (m_waitDepth++ == 0) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_progress.Start(m_mainWindow);
    }
}

void QtShell::EndWaitCursor() {
    // The depth test keeps an unmatched End from going below zero. Only the last End finishes the
    // progress display and then pops the cursor.
    if (m_waitDepth > 0 && --m_waitDepth == 0) {
        m_progress.Finish();
        QGuiApplication::restoreOverrideCursor();
    }
}

void QtShell::ShowProgress(int percent) {
    m_progress.SetPercent(percent);
}

void QtShell::ShowProgressStep(std::string_view step) {
    m_progress.SetStep(FromUtf8(step));
}

// Replaces the top of the cursor stack in place instead of pushing, and only while a wait is open.
void QtShell::RestoreWaitCursor() {
    if (m_waitDepth > 0) {
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    }
}

bool QtShell::ShowFileDialog(const FileDialogRequest& request, std::string& path) {
    // Starts in the process's current directory.
    QFileDialog dialog(ModalParent(), QString(), QDir::currentPath());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The option is the inverse of the request: promptOverwrite false turns confirmation off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    QString extension = FromUtf8(request.defaultExtension);
    // The default suffix is given without its dot, so ".txt" becomes "txt" and is appended to a
    // name typed without an extension.
    if (extension.startsWith(QLatin1Char('.'))) {
        extension.remove(0, 1);
    }
    dialog.setDefaultSuffix(extension);
    if (!request.initialName.empty()) {
        dialog.selectFile(FromUtf8(request.initialName));
    }
    const int accepted = RunWithArrowCursor([&] {
        if (m_modalObserver) {
            m_modalObserver(dialog);
        }
        return dialog.exec();
    });
    // A rejected dialog or an empty selection returns false and leaves path untouched.
    if (accepted != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    path = ToUtf8(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
    return true;
}

QMdiSubWindow* QtShell::CurrentChildWindow() const {
    // The current sub-window stays current while a modal dialog has the focus.
    return m_mdiArea != nullptr ? m_mdiArea->currentSubWindow() : nullptr;
}

DocumentView* QtShell::CurrentView() const {
    QMdiSubWindow* child = CurrentChildWindow();
    // dynamic_cast gives null for a sub-window whose widget is not a DocumentView.
    return child != nullptr ? dynamic_cast<DocumentView*>(child->widget()) : nullptr;
}

bool QtShell::HasMainWindow() {
    return m_mainWindow != nullptr;
}

bool QtShell::HasActiveChildWindow() {
    return HasMainWindow() && CurrentChildWindow() != nullptr;
}

bool QtShell::HasActiveView() {
    return HasActiveChildWindow() && CurrentView() != nullptr;
}

CDocument* QtShell::ActiveViewDocument() {
    DocumentView* view = HasMainWindow() ? CurrentView() : nullptr;
    return view != nullptr ? view->Document() : nullptr;
}

void QtShell::ActivateNextChildWindow() {
    if (m_mdiArea == nullptr) {
        return;
    }
    // Creation order keeps the cycle the same whatever the activation history.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) {
        return;
    }
    // indexOf gives -1 when no window is current, so (−1 + 1) % n activates the first window. With
    // three windows and the last one current, (2 + 1) % 3 wraps to the first.
    const qsizetype current = windows.indexOf(CurrentChildWindow());
    m_mdiArea->setActiveSubWindow(windows[(current + 1) % windows.size()]);
}

// Documents are matched by address only; every view of that document is told to update.
void QtShell::UpdateAllViews(const void* document) {
    if (m_mdiArea == nullptr || document == nullptr) {
        return;
    }
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* view = dynamic_cast<DocumentView*>(window->widget());
        if (view != nullptr && static_cast<const void*>(view->Document()) == document) {
            view->OnUpdate();
        }
    }
}

QStringList QtShell::RecentFiles() const {
    // Drops empty entries and trims the list to kRecentFileCount, whatever the settings hold.
    QStringList files = QSettings().value(kRecentFilesKey).toStringList();
    files.removeAll(QString());
    while (files.size() > kRecentFileCount) {
        files.removeLast();
    }
    return files;
}

void QtShell::StoreRecentFiles(const QStringList& files) {
    QSettings settings;
    settings.setValue(kRecentFilesKey, files);
    // sync writes the settings to storage now, before the menu hears of the change.
    settings.sync();
    emit recentFilesChanged(files);
}

void QtShell::AddToRecentFileList(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Absolute paths make one entry of a file however it was named. Removing it before prepending
    // moves an existing entry to the front. For example, A,B,C,D plus C gives C,A,B,D, while
    // A,B,C,D plus E gives E,A,B,C.
    const QString absolute = QFileInfo(FromUtf8(path)).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentFileCount) {
        files.removeLast();
    }
    StoreRecentFiles(files);
}

void QtShell::RemoveFromRecentFileList(const QString& path) {
    QStringList files = RecentFiles();
    // Stores and signals only when an entry was actually removed.
    if (files.removeAll(QFileInfo(path).absoluteFilePath()) > 0) {
        StoreRecentFiles(files);
    }
}

std::string QtShell::CommandLine() {
    return m_commandLine;
}

int QtShell::RunModal(ModalDialog& dialog) {
    // Looks the dialog's template id up in the compiled-in templates. A missing template is
    // reported on standard error and returns -1 without showing anything.
    const DialogTemplate* found = ProgramDialogTemplates().Find(dialog.TemplateId());
    if (found == nullptr) {
        std::fprintf(stderr, "ondulix: no dialog template %d\n", dialog.TemplateId());
        return -1;
    }
    DialogWindow window(*found, ModalParent());
    return RunWithArrowCursor([&] { return window.RunModal(dialog, m_modalObserver); });
}
