#include "platform/Shell.h"

#include <cstdio>

namespace {

// Used before any real shell is installed: nothing may be lost silently, and
// nothing may wait for input.
class StderrShell final : public Shell {
public:
    MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                          : MessageAnswer::Ok;
    }

    // Nobody can answer a dialog here: it is cancelled, as if Escape were pressed.
    int RunModal(ModalDialog&) override { return IDCANCEL; }
};

StderrShell g_defaultShell;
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

int RunModal(ModalDialog& dialog) {
    return CurrentShell().RunModal(dialog);
}
