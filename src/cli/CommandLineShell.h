#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include <optional>

#include "platform/Shell.h"
#include "platform/Types.h"

// The shell of ondulix-cli: every message becomes one line "ondulix-cli: TEXT" on
// standard error, questions are answered from the command line, and work behind
// the wait cursor that lasts over a second shows a progress line on a terminal.
class CommandLineShell : public Shell {
public:
    // `progress`: whether progress lines may be shown at all (a terminal, no
    // --quiet); `delay`: how long work runs before its line appears.
    CommandLineShell(std::FILE* err, bool progress,
                     std::chrono::milliseconds delay = std::chrono::milliseconds(1000));
    ~CommandLineShell() override;

    MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    // One line: the designed text, ": " and the reason.
    void ShowFailure(std::string_view text, std::string_view reason, MessageIcon icon) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // Puts the percentage on the progress line ("computing the transform 37% ...").
    void ShowProgress(int percent) override;
    // The step takes the place of the task on the progress line ("Queue entry 2 of 5: hills_b.jpg 37% ...").
    void ShowProgressStep(std::string_view step) override;
    // Answers the sizes dialog from --size; every other dialog is cancelled.
    int RunModal(ModalDialog& dialog) override;

    // The size to take when the size rule offers several (--size); none: the largest.
    void SetSizeAnswer(std::optional<CSize> size) { m_sizeAnswer = size; }
    // Whether a sizes dialog did not offer the --size answer (and was cancelled).
    bool SizeRejected() const { return m_sizeRejected; }
    // Whether the picture needed a choice of size (a sizes dialog ran).
    bool SizeAsked() const { return m_sizeAsked; }

    // Names the work that the next wait cursor stands for ("computing the transform").
    void SetTask(std::string task);

    // Writes one "ondulix-cli: TEXT" line; newlines in the text become spaces.
    void Report(std::string_view text);

private:
    void StartProgressTimer();
    void StopProgressTimer();
    // Writes the progress line afresh; the mutex is held.
    void WriteProgressLine();

    std::FILE* m_err;
    bool m_progress;
    std::chrono::milliseconds m_delay;
    int m_percent = -1;  // none reported yet
    int m_waitDepth = 0;
    std::string m_task;
    std::optional<CSize> m_sizeAnswer;
    bool m_sizeRejected = false;
    bool m_sizeAsked = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_lineShown = false;
    std::thread m_timer;
};

// The message line for a text: "ondulix-cli: " + text with newlines as spaces.
std::string CliMessageLine(std::string_view text);
