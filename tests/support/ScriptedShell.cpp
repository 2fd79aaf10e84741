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

int ScriptedShell::RunModal(ModalDialog& dialog) {
    m_dialogsShown.push_back(dialog.TemplateId());
    if (m_dialogScripts.empty()) {
        ADD_FAILURE() << "unscripted dialog: template " << dialog.TemplateId();
        return IDCANCEL;
    }
    DialogScript script = std::move(m_dialogScripts.front());
    m_dialogScripts.pop_front();
    const DialogTemplate* dialogTemplate = ProjectDialogTemplates().Find(dialog.TemplateId());
    if (dialogTemplate == nullptr) {
        ADD_FAILURE() << "no template for dialog " << dialog.TemplateId();
        return IDCANCEL;
    }
    FakeControlSet controls(*dialogTemplate);
    controls.Bind(&dialog);
    dialog.Begin(controls);
    if (!controls.Ended()) {
        script(dialog, controls);
    }
    dialog.Finish();
    if (!controls.Ended()) {
        ADD_FAILURE() << "dialog " << dialog.TemplateId() << " left open by its script";
        return IDCANCEL;
    }
    return controls.Result();
}
