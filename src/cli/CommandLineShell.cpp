/*
 * Turns the shell's messages, questions and wait-cursor calls into lines on a standard-error
 * stream. Report writes each message, first erasing any progress line, and ShowMessage and
 * ShowFailure both go through it. Begin and EndWaitCursor nest by depth: the outermost begin
 * starts a timer thread that writes the progress line if the delay passes without a stop, and the
 * outermost end stops that thread and erases the line. SetTask, ShowProgress and ShowProgressStep
 * change the line's text under the same mutex and redraw it only while it is shown. RunModal
 * drives a dialog through HeadlessControls and answers only the sizes dialog.
 */
#include "cli/CommandLineShell.h"

#include <chrono>

#include "cli/HeadlessControls.h"
#include "dialogs/ResourceIds.h"
#include "dialogs/SizesDlg.h"

// Each CR or LF becomes one space, so "a\r\nb" gives "ondulix-cli: a  b" with two spaces.
std::string CliMessageLine(std::string_view text) {
    std::string line = "ondulix-cli: ";
    for (char c : text) {
        line += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return line;
}

CommandLineShell::CommandLineShell(std::FILE* err, bool progress, std::chrono::milliseconds delay)
    : m_err(err), m_progress(progress), m_delay(delay) {}

CommandLineShell::~CommandLineShell() {
    StopProgressTimer();
}

void CommandLineShell::Report(std::string_view text) {
    std::lock_guard lock(m_mutex);
    // Once erased here, the line does not come back during the current wait: progress updates
    // redraw only a shown line, and the timer writes it only once.
    if (m_lineShown) {
        std::fputs("\r\033[K", m_err);  // the message replaces the progress line
        m_lineShown = false;
    }
    std::fprintf(m_err, "%s\n", CliMessageLine(text).c_str());
    std::fflush(m_err);
}

MessageAnswer CommandLineShell::ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon) {
    Report(text);
    // Nobody can answer: the command line has already said what to do, so every
    // question takes the answer that leaves files alone.
    switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::OkCancel: return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageAnswer::No;
    }
    // Reached only for a value outside the four listed cases.
    return MessageAnswer::Ok;
}

void CommandLineShell::ShowFailure(std::string_view text, std::string_view reason, MessageIcon) {
    // Designed texts may end in a blank or a newline; the reason follows after one separator.
    std::string line(text);
    // Only trailing spaces and newlines are trimmed, so "Cannot open \n" with reason "no such
    // file" gives "Cannot open: no such file", and an empty reason leaves the trimmed text alone.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) {
        line.pop_back();
    }
    Report(reason.empty() ? line : line + ": " + std::string(reason));
}

void CommandLineShell::SetTask(std::string task) {
    std::lock_guard lock(m_mutex);
    m_task = std::move(task);
}

void CommandLineShell::BeginWaitCursor() {
    // Only the step from depth 0 to 1 starts the timer, and nested begins just count. The depth is
    // counted even without progress, so the ends still match.
    if (m_waitDepth++ == 0 && m_progress) {
        StartProgressTimer();
    }
}

void CommandLineShell::ShowProgress(int percent) {
    std::lock_guard lock(m_mutex);
    m_percent = percent;
    if (m_lineShown) {
        WriteProgressLine();
    }
}

void CommandLineShell::ShowProgressStep(std::string_view step) {
    std::lock_guard lock(m_mutex);
    m_task = step;
    m_percent = -1;  // the percentages of the previous step are done with
    if (m_lineShown) {
        WriteProgressLine();
    }
}

void CommandLineShell::WriteProgressLine() {
    // Has no newline, so the next write starts with "\r" and overwrites it. Without a task the
    // text is "working", and the percentage is left out while it is -1; task "computing the
    // transform" at 37 gives "ondulix-cli: computing the transform 37% ...".
    std::fprintf(m_err, "\r\033[Kondulix-cli: %s", m_task.empty() ? "working" : m_task.c_str());
    if (m_percent >= 0) {
        std::fprintf(m_err, " %d%%", m_percent);
    }
    std::fputs(" ...", m_err);
    std::fflush(m_err);
    m_lineShown = true;
}

void CommandLineShell::EndWaitCursor() {
    // An unmatched end leaves the depth at zero, and only the step from 1 to 0 stops the timer.
    if (m_waitDepth > 0 && --m_waitDepth == 0) {
        StopProgressTimer();
    }
}

void CommandLineShell::StartProgressTimer() {
    // Joins any earlier thread first, because assigning over a joinable std::thread calls
    // std::terminate.
    StopProgressTimer();
    m_stop = false;
    // Clears the previous wait's percentage so it does not appear on the new line.
    m_percent = -1;
    m_timer = std::thread([this] {
        std::unique_lock lock(m_mutex);
        // Returns false only when the delay has passed with m_stop still false. The line is then
        // written with the mutex held, as WriteProgressLine requires.
        if (!m_wake.wait_for(lock, m_delay, [this] { return m_stop; })) {
            WriteProgressLine();
        }
    });
}

void CommandLineShell::StopProgressTimer() {
    {
        // m_stop is set under the mutex before the notify, so the waiting thread's predicate
        // cannot miss it.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joins outside the lock, since the thread needs the mutex to finish. The destructor relies on
    // this join happening before the members go away.
    if (m_timer.joinable()) {
        m_timer.join();
    }
    std::lock_guard lock(m_mutex);
    if (m_lineShown) {
        std::fputs("\r\033[K", m_err);
        std::fflush(m_err);
        m_lineShown = false;
    }
}

// The dialog fills the headless controls in Begin. Only IDD_SIZES gets an answer; every other
// dialog receives a click on Cancel.
int CommandLineShell::RunModal(ModalDialog& dialog) {
    HeadlessControls controls;
    dialog.Begin(controls);
    int button = IDCANCEL;
    if (dialog.TemplateId() == IDD_SIZES) {
        m_sizeAsked = true;
        button = IDOK;  // without --size: OK with no line, which keeps the largest
        if (m_sizeAnswer) {
            const std::string wanted = SizeLine(*m_sizeAnswer);
            int found = -1;
            // With no break, the last line equal to SizeLine of the answer is the one selected.
            for (int i = 0; i < controls.GetLineCount(IDC_SIZE_LIST); ++i) {
                if (controls.GetLine(IDC_SIZE_LIST, i) == wanted) {
                    found = i;
                }
            }
            if (found >= 0) {
                controls.SetSelection(IDC_SIZE_LIST, found);
            } else {
                // An answer not among the offered lines is recorded and the dialog is cancelled,
                // leaving the choice to the caller.
                m_sizeRejected = true;
                button = IDCANCEL;
            }
        }
    }
    dialog.Notify(button, ControlEvent::Clicked);
    // A dialog that did not end on the click has a result of 0, which counts as cancelled.
    const int result = controls.Result() != 0 ? controls.Result() : IDCANCEL;
    dialog.Finish();
    return result;
}
