#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ModalDialog.h"

class CDocument;
class Outcome;

// The services the core asks of the window system. One instance is current for
// the whole process: the Qt shell in the GUI, the command-line shell in the CLI,
// the scripted shell in tests.

// Caption of every message box the program shows.
inline constexpr std::string_view kAppCaption = "Bitmap Ondulix Application";

enum class MessageIcon { None, Information, Exclamation, Question, Stop };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// What an open or save file dialog is asked to show.
struct FileDialogRequest {
    bool save = false;              // a save dialog; otherwise an open dialog
    std::string defaultExtension;   // added to a name typed without one, e.g. ".jpg"
    std::string initialName;        // file name shown at the start
    std::string filter;             // "Label|pattern|Label|pattern||"
    bool promptOverwrite = false;   // ask before replacing an existing file
};

class Shell {
public:
    virtual ~Shell() = default;

    // Shows a modal message box captioned kAppCaption and returns the button pressed.
    virtual MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) = 0;
    // Shows a failure in its designed text (OK button) together with the reason
    // behind it, where the shell has room for it: the command line puts the
    // reason on the same line, a window may show it as detail. By default the
    // designed text alone.
    virtual void ShowFailure(std::string_view text, std::string_view reason, MessageIcon icon) {
        static_cast<void>(reason);
        ShowMessage(text, MessageButtons::Ok, icon);
    }

    // --- Document services; the defaults act on the real file system and show nothing.

    // Shows the wait cursor (nested calls count).
    virtual void BeginWaitCursor() {}
    // Takes one level of wait cursor away.
    virtual void EndWaitCursor() {}
    // Shows the wait cursor again after a modal box replaced it.
    virtual void RestoreWaitCursor() {}
    // How far the work behind the wait cursor has come, 0 to 100.
    virtual void ShowProgress(int percent) { static_cast<void>(percent); }
    // Names the step of that work now running ("Queue entry 2 of 5: hills_b.jpg"); the
    // percentages that follow belong to it.
    virtual void ShowProgressStep(std::string_view step) { static_cast<void>(step); }

    // Current time of day in whole seconds.
    virtual std::int64_t CurrentTime();

    // Renames (moves) a file; false when it cannot be done.
    virtual bool RenameFile(const std::string& from, const std::string& to);
    // Deletes a file; false when it cannot be done.
    virtual bool DeleteFile(const std::string& path);
    // Last-write time of a regular file in nanoseconds of the file clock; none when absent.
    virtual std::optional<std::int64_t> FileWriteTime(const std::string& path);

    // The process's current directory, with a trailing '/'.
    virtual std::string CurrentDirectory();
    // Makes `path` the current directory; false when it cannot be done.
    virtual bool SetCurrentDirectory(const std::string& path);

    // Shows an open or save dialog; true with the chosen absolute path, false on Cancel.
    virtual bool ShowFileDialog(const FileDialogRequest& request, std::string& path);

    // Asks every view of `document` to repaint.
    virtual void UpdateAllViews(const void* document);
    // Puts a path at the top of the recent-file list.
    virtual void AddToRecentFileList(const std::string& path);
    // The program's command-line arguments as one text (a path, normally).
    virtual std::string CommandLine();

    // --- Active document: the main window, its active child window, that window's
    // active view and the view's document. The defaults mean "no main window".

    // Whether the application has a main window.
    virtual bool HasMainWindow() { return false; }
    // Whether the main window has an active child window.
    virtual bool HasActiveChildWindow() { return false; }
    // Whether the active child window has an active view.
    virtual bool HasActiveView() { return false; }
    // The document of the active view; null when it has none.
    virtual CDocument* ActiveViewDocument() { return nullptr; }
    // Activates the child window after the active one (the first after the last).
    virtual void ActivateNextChildWindow() {}

    // Modal dialogs: builds the window from the dialog's template, calls Begin,
    // forwards the user's actions until the dialog ends, calls Finish and
    // returns the result the dialog ended with.
    virtual int RunModal(ModalDialog& dialog) = 0;
};

// The current shell; a shell that prints to standard error and answers OK/Yes
// when none has been set.
Shell& CurrentShell();

// Makes `shell` current (null restores the default) and returns the previous one.
Shell* SetCurrentShell(Shell* shell);

// Shows a message through the current shell.
MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None);

// Shows a failure and its reason through the current shell.
void ShowFailure(std::string_view text, std::string_view reason, MessageIcon icon = MessageIcon::None);

// Shows the reason of a failure that no message has told yet, where the user asked for the work.
void TellUntold(const Outcome& outcome, MessageIcon icon = MessageIcon::Exclamation);

// The document of the active window; null after telling the user which link is
// missing ("Sorry Null, No Main Window ", … "Sorry Null, No Doc").
CDocument* FindActiveDocument();

// Shows the wait cursor for one scope.
class WaitCursor {
public:
    WaitCursor() { CurrentShell().BeginWaitCursor(); }
    ~WaitCursor() { CurrentShell().EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// An elapsed time in whole seconds as "%H : %M : %S" (two digits each; hours may grow).
std::string FormatElapsed(std::int64_t seconds);
// Runs a modal dialog through the current shell.
int RunModal(ModalDialog& dialog);

// Counts the steps of a long piece of work and tells the current shell each new
// whole percent.
class ProgressCounter {
public:
    explicit ProgressCounter(std::int64_t steps) : m_steps(steps > 0 ? steps : 1) {}
    void StepDone() {
        const auto percent = static_cast<int>(100 * ++m_done / m_steps);
        if (percent != m_shown) {
            m_shown = percent;
            CurrentShell().ShowProgress(percent);
        }
    }

private:
    std::int64_t m_steps;
    std::int64_t m_done = 0;
    int m_shown = 0;
};

// Makes a shell current for one scope (tests, the CLI's main).
class ScopedShell {
public:
    explicit ScopedShell(Shell& shell) : m_previous(SetCurrentShell(&shell)) {}
    ~ScopedShell() { SetCurrentShell(m_previous); }
    ScopedShell(const ScopedShell&) = delete;
    ScopedShell& operator=(const ScopedShell&) = delete;

private:
    Shell* m_previous;
};
