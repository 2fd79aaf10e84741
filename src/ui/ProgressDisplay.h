#pragma once

#include <chrono>

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QLabel;
class QMainWindow;
class QProgressBar;

// Shows how far long work behind the wait cursor has come. The work runs on the
// GUI thread; once it has lasted longer than the delay, a window-modal progress
// window covers the main window and the status bar names the step. Events are
// processed now and then so the windows repaint, but never the user's input
// while the work runs, and what input arrived is dropped by the progress
// window's modality before it closes: no second command starts in the middle.
class ProgressDisplay {
public:
    static constexpr std::chrono::milliseconds kDefaultDelay{1000};

    ProgressDisplay() = default;
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    // How long work runs before its progress is shown.
    void SetDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    // Work begins; its progress goes over `window` (none: nothing is shown).
    void Start(QMainWindow* window);
    // The step now running; the percentage starts afresh.
    void SetStep(const QString& step);
    // How far the current step has come, 0 to 100.
    void SetPercent(int percent);
    // The work has ended: the window goes and the status bar is cleared.
    void Finish();

    // What the status bar shows: the step, or a general text, and the percentage when known.
    QString Text() const;

private:
    // Shows the progress when the delay has passed; `now` forces the events through
    // at once instead of at most once per pump interval.
    void Update(bool now);
    void ShowWindow();
    void Refresh();
    // Takes the window away and clears the status bar.
    void Close();

    std::chrono::milliseconds m_delay = kDefaultDelay;
    bool m_running = false;
    QPointer<QMainWindow> m_mainWindow;
    QPointer<QDialog> m_window;
    QPointer<QLabel> m_label;
    QPointer<QProgressBar> m_bar;
    QElapsedTimer m_elapsed;  // since the work began
    QElapsedTimer m_pumped;   // since events were last processed
    QString m_step;
    int m_percent = -1;  // none reported for this step
};
