#include "support/ScriptedShell.h"

#include <gtest/gtest.h>

MessageAnswer ScriptedShell::ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    m_messages.push_back({std::string(text), buttons, icon});
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        return MessageAnswer::Cancel;
    }
    MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::vector<std::string> ScriptedShell::Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : m_messages) {
        texts.push_back(m.text);
    }
    return texts;
}
