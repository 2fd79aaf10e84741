#pragma once

#include <deque>
#include <optional>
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
        std::string reason;  // given with ShowFailure; empty otherwise
    };

    ScriptedShell() : m_scope(*this) {}

    MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    // Recorded like an OK box, with its reason.
    void ShowFailure(std::string_view text, std::string_view reason, MessageIcon icon) override;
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

    // --- Wait cursor: how deep it is now, and how often it was restored.
    void BeginWaitCursor() override { ++m_waitDepth; }
    void EndWaitCursor() override { --m_waitDepth; }
    void RestoreWaitCursor() override { ++m_waitRestores; }
    int WaitCursorDepth() const { return m_waitDepth; }
    // --- Progress: every percentage reported, in order.
    void ShowProgress(int percent) override { m_progress.push_back(percent); }
    const std::vector<int>& Progress() const { return m_progress; }
    void ShowProgressStep(std::string_view step) override { m_progressSteps.emplace_back(step); }
    const std::vector<std::string>& ProgressSteps() const { return m_progressSteps; }
    int WaitCursorRestores() const { return m_waitRestores; }

    // --- Clock: each reading returns the set time, then moves it on by the step.
    std::int64_t CurrentTime() override;
    void SetTime(std::int64_t seconds) { m_time = seconds; }
    void SetClockStep(std::int64_t seconds) { m_clockStep = seconds; }

    // --- Files act on the real file system; renames can be made to fail.
    bool RenameFile(const std::string& from, const std::string& to) override;
    void FailRenames(bool fail) { m_failRenames = fail; }

    // --- Current directory: kept here, the process's own is left alone.
    std::string CurrentDirectory() override { return m_currentDirectory; }
    bool SetCurrentDirectory(const std::string& path) override;

    // --- File dialogs: each answers from the script (a path, or nullopt for Cancel).
    bool ShowFileDialog(const FileDialogRequest& request, std::string& path) override;
    void AnswerFileDialog(std::optional<std::string> path) { m_fileAnswers.push_back(std::move(path)); }
    const std::vector<FileDialogRequest>& FileDialogs() const { return m_fileDialogs; }

    // --- Views, recent files, command line.
    void UpdateAllViews(const void* document) override { m_updatedDocuments.push_back(document); }
    const std::vector<const void*>& UpdatedDocuments() const { return m_updatedDocuments; }
    void AddToRecentFileList(const std::string& path) override { m_recentFiles.push_back(path); }
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    std::string CommandLine() override { return m_commandLine; }
    void SetCommandLine(std::string text) { m_commandLine = std::move(text); }

    // --- Windows: a main window with child windows, each showing a view of a
    // document (or lacking a view); "activate next" moves round them.
    struct Window {
        CDocument* document = nullptr;  // the view's document; null: a view without one
        bool hasView = true;            // the child window has an active view
    };
    // Opens the main window with these child windows, the first one active.
    void OpenMainWindow(std::vector<Window> windows) {
        m_hasMainWindow = true;
        m_windows = std::move(windows);
        m_activeWindow = 0;
    }
    bool HasMainWindow() override { return m_hasMainWindow; }
    bool HasActiveChildWindow() override { return m_hasMainWindow && !m_windows.empty(); }
    bool HasActiveView() override { return HasActiveChildWindow() && m_windows[m_activeWindow].hasView; }
    CDocument* ActiveViewDocument() override { return HasActiveView() ? m_windows[m_activeWindow].document : nullptr; }
    void ActivateNextChildWindow() override;
    // Index of the active child window.
    std::size_t ActiveWindow() const { return m_activeWindow; }

private:
    std::vector<Message> m_messages;
    std::deque<MessageAnswer> m_answers;
    int m_waitDepth = 0;
    int m_waitRestores = 0;
    std::vector<int> m_progress;
    std::vector<std::string> m_progressSteps;
    std::int64_t m_time = 0;
    std::int64_t m_clockStep = 0;
    bool m_failRenames = false;
    std::string m_currentDirectory = "/";
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::vector<FileDialogRequest> m_fileDialogs;
    std::vector<const void*> m_updatedDocuments;
    std::vector<std::string> m_recentFiles;
    std::string m_commandLine;
    std::deque<DialogScript> m_dialogScripts;
    std::vector<int> m_dialogsShown;
    bool m_hasMainWindow = false;
    std::vector<Window> m_windows;
    std::size_t m_activeWindow = 0;
    ScopedShell m_scope;
};
