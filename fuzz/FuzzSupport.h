#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/ModalDialog.h"
#include "platform/Shell.h"

// What every fuzz target shares.

// A shell that shows nothing: the readers' messages are expected results here.
class QuietShell final : public Shell {
public:
    MessageAnswer ShowMessage(std::string_view, MessageButtons, MessageIcon) override { return MessageAnswer::Ok; }
    int RunModal(ModalDialog&) override { return IDCANCEL; }
};

// Makes the quiet shell current for the whole run.
inline void UseQuietShell() {
    static QuietShell shell;
    SetCurrentShell(&shell);
}

// A property of an accepted input that must hold; a crash for the fuzzer otherwise.
#define FUZZ_CHECK(condition)                                                             \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)
