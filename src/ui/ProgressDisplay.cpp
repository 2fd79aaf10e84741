#include "ui/ProgressDisplay.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/Shell.h"
#include "ui/QtText.h"

namespace {

// Repaints during the work at most this often; more would slow the work down.
constexpr qint64 kPumpIntervalMs = 100;

// The work cannot be cancelled: Escape and the close button do nothing.
class ProgressWindow final : public QDialog {
public:
    explicit ProgressWindow(QWidget* parent) : QDialog(parent) {}
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

ProgressDisplay::~ProgressDisplay() {
    Close();
}

void ProgressDisplay::Start(QMainWindow* window) {
    m_running = true;
    m_mainWindow = window;
    m_step.clear();
    m_percent = -1;
    m_elapsed.start();
    m_pumped.invalidate();
}

void ProgressDisplay::SetStep(const QString& step) {
    m_step = step;
    m_percent = -1;
    Update(true);
}

void ProgressDisplay::SetPercent(int percent) {
    m_percent = percent;
    Update(false);
}

QString ProgressDisplay::Text() const {
    const QString text = m_step.isEmpty() ? QCoreApplication::translate("ProgressDisplay", "Working") : m_step;
    return m_percent >= 0 ? QStringLiteral("%1 %2%").arg(text).arg(m_percent) : text;
}

void ProgressDisplay::Update(bool now) {
    // Work before the main window is on screen (opening the start-up file) shows nothing.
    if (!m_running || m_mainWindow == nullptr || !m_mainWindow->isVisible()) {
        return;
    }
    if (m_window == nullptr) {
        if (m_elapsed.elapsed() < m_delay.count()) {
            return;
        }
        ShowWindow();
        now = true;
    }
    Refresh();
    if (now || !m_pumped.isValid() || m_pumped.elapsed() >= kPumpIntervalMs) {
        m_pumped.start();
        // Paints and timers, but the user's input waits for the modal window to drop it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void ProgressDisplay::ShowWindow() {
    auto* window = new ProgressWindow(m_mainWindow);
    window->setObjectName(QStringLiteral("progressWindow"));
    window->setWindowTitle(FromUtf8(kAppCaption));
    window->setWindowModality(Qt::WindowModal);
    window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(window);
    m_label = new QLabel(window);
    m_label->setMinimumWidth(m_label->fontMetrics().averageCharWidth() * 40);
    m_bar = new QProgressBar(window);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    m_window = window;
    window->show();
}

void ProgressDisplay::Refresh() {
    m_label->setText(m_step.isEmpty() ? Text() : m_step);
    if (m_percent < 0) {
        m_bar->setRange(0, 0);  // busy until the step reports how far it has come
    } else {
        m_bar->setRange(0, 100);
        m_bar->setValue(m_percent);
    }
    if (m_mainWindow != nullptr) {
        m_mainWindow->statusBar()->showMessage(Text());
    }
}

void ProgressDisplay::Finish() {
    if (!m_running) {
        return;
    }
    m_running = false;
    if (m_window == nullptr) {
        return;
    }
    // Input that came during the work reaches the main window now, while the
    // modal window still blocks it.
    QCoreApplication::processEvents();
    Close();
}

void ProgressDisplay::Close() {
    m_running = false;
    if (m_window == nullptr) {
        return;
    }
    m_window->hide();
    m_window->deleteLater();
    m_window = nullptr;
    if (m_mainWindow != nullptr) {
        m_mainWindow->statusBar()->clearMessage();
    }
}
