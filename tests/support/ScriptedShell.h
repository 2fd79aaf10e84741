#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Shell.h"
#include "support/FakeControlSet.h"

// A shell for tests: records every message with its buttons and icon, and
// answers questions from a script. A question nobody scripted fails the test.
// Modal dialogs are answered by scripts too: each gets the dialog after its
// start, on fake controls built from its template, and acts like the user.
class ScriptedShell : public Shell {
public:
    struct Message {
        std::string text;
        MessageButtons buttons;
        MessageIcon icon;
    };

    ScriptedShell() : m_scope(*this) {}

    MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    // Runs the next dialog script; a dialog nobody scripted, or one the script
    // leaves open, fails the test and counts as cancelled.
    int RunModal(ModalDialog& dialog) override;

    // What the user does in a dialog; the dialog must end before it returns.
    using DialogScript = std::function<void(ModalDialog& dialog, FakeControlSet& controls)>;
    // Queues the script for the next modal dialog.
    void AnswerDialog(DialogScript script) { m_dialogScripts.push_back(std::move(script)); }
    // Template ids of the dialogs shown, in order.
    const std::vector<int>& DialogsShown() const { return m_dialogsShown; }

    // Queues the answer to the next question (a box with more than an OK button).
    void Answer(MessageAnswer answer) { m_answers.push_back(answer); }

    const std::vector<Message>& Messages() const { return m_messages; }
    // Just the texts, in order.
    std::vector<std::string> Texts() const;
    void Clear() { m_messages.clear(); }

private:
    std::vector<Message> m_messages;
    std::deque<MessageAnswer> m_answers;
    std::deque<DialogScript> m_dialogScripts;
    std::vector<int> m_dialogsShown;
    ScopedShell m_scope;
};
