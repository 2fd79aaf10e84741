#pragma once

#include <string>
#include <string_view>

#include "platform/ModalDialog.h"

// The services the core asks of the window system. One instance is current for
// the whole process: the Qt shell in the GUI, the command-line shell in the CLI,
// the scripted shell in tests.

// Caption of every message box the program shows.
inline constexpr std::string_view kAppCaption = "Bitmap Ondulix Application";

enum class MessageIcon { None, Information, Exclamation, Question, Stop };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class Shell {
public:
    virtual ~Shell() = default;

    // Shows a modal message box captioned kAppCaption and returns the button pressed.
    virtual MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) = 0;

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

// Runs a modal dialog through the current shell.
int RunModal(ModalDialog& dialog);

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
