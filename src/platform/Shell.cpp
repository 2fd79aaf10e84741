/*
 * Keeps the process-wide pointer to the current Shell, which starts at a built-in shell that
 * writes messages to standard error, and routes the free functions (messages, failures, modal
 * dialogs, finding the active document) through whichever shell is current. The Shell base class's
 * file, directory and time services are built here on std::filesystem and std::chrono, using error
 * codes instead of exceptions. Its dialog, view and recent-file services default to doing nothing.
 * FormatElapsed turns a count of seconds into the elapsed-time text.
 */
#include "platform/Shell.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Outcome.h"

namespace {

// Used before any real shell is installed: nothing may be lost silently, and
// nothing may wait for input.
class StderrShell final : public Shell {
public:
    // Prints with an explicit length, so the view need not be null-terminated. It answers Yes to a
    // Yes/No question and Ok to everything else, OkCancel included, so callers go on as if the
    // user agreed.
    MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                          : MessageAnswer::Ok;
    }

    // Nobody can answer a dialog here: it is cancelled, as if Escape were pressed.
    int RunModal(ModalDialog&) override { return IDCANCEL; }
};

StderrShell g_defaultShell;
// Never null: SetCurrentShell replaces null with the default, so CurrentShell dereferences it
// without a check.
Shell* g_currentShell = &g_defaultShell;

}  // namespace

Shell& CurrentShell() {
    return *g_currentShell;
}

Shell* SetCurrentShell(Shell* shell) {
    Shell* previous = g_currentShell;
    g_currentShell = shell != nullptr ? shell : &g_defaultShell;
    return previous;
}

MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    return CurrentShell().ShowMessage(text, buttons, icon);
}

void ShowFailure(std::string_view text, std::string_view reason, MessageIcon icon) {
    CurrentShell().ShowFailure(text, reason, icon);
}

void TellUntold(const Outcome& outcome, MessageIcon icon) {
    if (outcome.NeedsTelling()) {
        ShowMessage(outcome.Reason(), MessageButtons::Ok, icon);
    }
}

CDocument* FindActiveDocument() {
    Shell& shell = CurrentShell();
    if (!shell.HasMainWindow()) {
        // The links are checked in this order: main window, child window, view, document. The
        // first missing one gets its own message and stops the search.
        ShowMessage("Sorry Null, No Main Window ");
        return nullptr;
    }
    if (!shell.HasActiveChildWindow()) {
        ShowMessage("Sorry Null, No Child Window ");
        return nullptr;
    }
    if (!shell.HasActiveView()) {
        ShowMessage("Sorry Null, No View Window ");
        return nullptr;
    }
    CDocument* document = shell.ActiveViewDocument();
    if (document == nullptr) {
        ShowMessage("Sorry Null, No Doc");
    }
    return document;
}

std::int64_t Shell::CurrentTime() {
    using namespace std::chrono;
    // Whole seconds since the system clock's epoch, truncated.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool Shell::RenameFile(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return !error;
}

bool Shell::DeleteFile(const std::string& path) {
    std::error_code error;
    // False both on an error and when there was no file to remove.
    return std::filesystem::remove(path, error) && !error;
}

std::optional<std::int64_t> Shell::FileWriteTime(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

std::string Shell::CurrentDirectory() {
    std::error_code error;
    // On error current_path yields an empty path, which stays empty because no slash is added to
    // it.
    std::string path = std::filesystem::current_path(error).string();
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool Shell::SetCurrentDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::current_path(path, error);
    return !error;
}

bool Shell::ShowFileDialog(const FileDialogRequest&, std::string&) {
    return false;
}

void Shell::UpdateAllViews(const void*) {}

void Shell::AddToRecentFileList(const std::string&) {}

std::string Shell::CommandLine() {
    return {};
}

std::string FormatElapsed(std::int64_t seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    char text[64];
    // 3725 seconds gives "01 : 02 : 05"; a negative count has already been clamped to 0 above.
    std::snprintf(text, sizeof text, "%02lld : %02lld : %02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

int RunModal(ModalDialog& dialog) {
    return CurrentShell().RunModal(dialog);
}
