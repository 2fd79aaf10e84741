#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Shell.h"

// A shell for tests: records every message with its buttons and icon, and
// answers questions from a script. A question nobody scripted fails the test.
class ScriptedShell : public Shell {
public:
    struct Message {
        std::string text;
        MessageButtons buttons;
        MessageIcon icon;
    };

    ScriptedShell() : m_scope(*this) {}

    MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override;

    // Queues the answer to the next question (a box with more than an OK button).
    void Answer(MessageAnswer answer) { m_answers.push_back(answer); }

    const std::vector<Message>& Messages() const { return m_messages; }
    // Just the texts, in order.
    std::vector<std::string> Texts() const;
    void Clear() { m_messages.clear(); }

private:
    std::vector<Message> m_messages;
    std::deque<MessageAnswer> m_answers;
    ScopedShell m_scope;
};
