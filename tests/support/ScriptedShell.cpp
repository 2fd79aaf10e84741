/*
 * Implements the scripted test shell. Each question, file dialog and modal dialog takes the front
 * of its own queue, and every call is recorded before that, so a test can still check what was
 * shown when a queue runs dry.
 */
#include "support/ScriptedShell.h"

#include <gtest/gtest.h>

MessageAnswer ScriptedShell::ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    m_messages.push_back({std::string(text), buttons, icon, {}});
    // OK-only boxes never consume a queued answer, so queued answers pair up with real questions
    // only.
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

void ScriptedShell::ShowFailure(std::string_view text, std::string_view reason, MessageIcon icon) {
    m_messages.push_back({std::string(text), MessageButtons::Ok, icon, std::string(reason)});
}

std::vector<std::string> ScriptedShell::Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : m_messages) {
        texts.push_back(m.text);
    }
    return texts;
}

std::int64_t ScriptedShell::CurrentTime() {
    const std::int64_t now = m_time;
    m_time += m_clockStep;
    return now;
}

bool ScriptedShell::RenameFile(const std::string& from, const std::string& to) {
    // While renames are set to fail, the real file system is never touched.
    return !m_failRenames && Shell::RenameFile(from, to);
}

bool ScriptedShell::SetCurrentDirectory(const std::string& path) {
    m_currentDirectory = path;
    return true;
}

bool ScriptedShell::ShowFileDialog(const FileDialogRequest& request, std::string& path) {
    m_fileDialogs.push_back(request);
    if (m_fileAnswers.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << request.initialName;
        return false;
    }
    std::optional<std::string> answer = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    if (!answer) {
        return false;
    }
    path = *answer;
    return true;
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
    // Each run gets fresh fake controls from the dialog's template. Begin may already end the
    // dialog, and then neither trackbar painting nor the script runs.
    FakeControlSet controls(*dialogTemplate);
    controls.Bind(&dialog);
    dialog.Begin(controls);
    if (!controls.Ended()) {
        controls.PaintTrackbars();
    }
    if (!controls.Ended()) {
        script(dialog, controls);
    }
    // Finish runs whether or not the dialog has ended, and before the check for a dialog left
    // open.
    dialog.Finish();
    if (!controls.Ended()) {
        ADD_FAILURE() << "dialog " << dialog.TemplateId() << " left open by its script";
        return IDCANCEL;
    }
    return controls.Result();
}

void ScriptedShell::ActivateNextChildWindow() {
    if (!m_windows.empty()) {
        // Wraps round: with three windows the active index goes 0, 1, 2, 0.
        m_activeWindow = (m_activeWindow + 1) % m_windows.size();
    }
}
