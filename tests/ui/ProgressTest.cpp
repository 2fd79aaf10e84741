// Progress of long work in the desktop program: a running queue names each
// entry over the main window, and a command asked for meanwhile does not start.

#include <memory>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "document/DibDoc.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/QtShell.h"
#include "ui/TransformApp.h"

namespace {

// The running application, which main constructs as a CTransformApp before any test runs; the cast
// depends on that.
CTransformApp& App() {
    return *static_cast<CTransformApp*>(QCoreApplication::instance());
}

}  // namespace

class ProgressTest : public QObject {
    Q_OBJECT

private:
    // Holds the settings file, the copied picture and the queue's output files for the whole test
    // case.
    QTemporaryDir m_dir;
    std::unique_ptr<QtShell> m_shell;
    // Made after m_shell and reset before it in cleanupTestCase, so it never outlives the shell it
    // covers.
    std::unique_ptr<ScopedShell> m_current;

    CMainFrame& Frame() { return *App().MainFrame(); }

    // The key that makes a new document, as the main window binds it.
    QKeySequence NewDocumentKey() {
        // Finds the New command by the ID_FILE_NEW kept in each action's data, skipping copies
        // without a shortcut. It returns an empty sequence when none is found, which the test
        // rejects.
        for (QAction* action : Frame().actions()) {
            if (action->data().toInt() == ID_FILE_NEW && !action->shortcut().isEmpty()) {
                return action->shortcut();
            }
        }
        return {};
    }

    // Where the toolbar's New button lies in the main window.
    QPoint NewDocumentButton() {
        // The button's centre is mapped into Frame coordinates, as mouseClick on the frame's
        // window handle expects. It returns (-1, -1) when no toolbar shows the New action.
        for (QToolBar* bar : Frame().findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                QWidget* button = bar->widgetForAction(action);
                if (action->data().toInt() == ID_FILE_NEW && button != nullptr) {
                    return button->mapTo(&Frame(), button->rect().center());
                }
            }
        }
        return {-1, -1};
    }

    // nullptr until a progress window has been made.
    QDialog* ProgressWindow() { return Frame().findChild<QDialog*>(QStringLiteral("progressWindow")); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Settings go to an ini file in m_dir, so the test neither reads nor changes the user's
        // own.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        m_shell = std::make_unique<QtShell>();
        m_current = std::make_unique<ScopedShell>(*m_shell);
        m_shell->Progress().SetDelay(std::chrono::milliseconds(0));  // every run counts as long
        QVERIFY(App().InitMainFrame(*m_shell));
        Frame().show();
        // The frame must be exposed and active so the synthetic key presses and clicks later in
        // the test reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
    }

    void cleanupTestCase() {
        // Shutdown runs while the shell still exists; the shell goes last, the reverse of its
        // set-up.
        App().ShutDown();
        m_current.reset();
        m_shell.reset();
    }

    void aRunningQueueShowsItsEntriesAndKeepsOtherCommandsOut() {
        const QString picture = m_dir.filePath(QStringLiteral("run.bmp"));
        QVERIFY(QFile::copy(QStringLiteral(ONDULIX_SAMPLES_DIR "/hills.bmp"), picture));
        // QFile::copy keeps the sample's permissions; this makes the copy readable and writable by
        // its owner whatever those were.
        QFile::setPermissions(picture, QFile::ReadOwner | QFile::WriteOwner);
        CDibDoc* doc = App().OpenDocumentFile(picture);
        QVERIFY(doc != nullptr);
        // Entries are added in the order _c, _a, _b, but the expected steps name _a, _b, _c, so
        // the run must not simply follow the order of adding.
        for (const char* suffix : {"_c", "_a", "_b"}) {
            OperationSettings& slot = doc->m_Queue[doc->FindFreeQueueSlot()];
            slot.strSuffix = suffix;
            slot.nOperation = 1;
        }
        const QKeySequence newKey = NewDocumentKey();
        QVERIFY(!newKey.isEmpty());
        const QPoint newButton = NewDocumentButton();
        QVERIFY(newButton.x() >= 0);
        // The document count before the run; nothing sent during the run may change it.
        const std::size_t documents = App().Documents().size();

        // Whenever the run lets events through: what it shows, and the user pressing the key.
        QStringList steps;
        bool statusFollows = true;
        // A zero-interval timer fires whenever the event loop gets a turn, so during Route it
        // fires each time the run lets events through.
        QTimer user;
        user.setInterval(0);
        connect(&user, &QTimer::timeout, this, [&] {
            QDialog* window = ProgressWindow();
            if (window == nullptr || !window->isVisible()) {
                return;
            }
            // A label is recorded only when its text changes, so many ticks during one entry leave
            // a single step.
            const QString step = window->findChild<QLabel*>()->text();
            if (steps.isEmpty() || steps.last() != step) {
                steps << step;
            }
            // At every tick the status bar must begin with the text the progress window shows.
            statusFollows = statusFollows && Frame().statusBar()->currentMessage().startsWith(step);
            // The key and a click on New are sent at every tick while the progress window is
            // visible; none of them may make a document.
            QTest::keySequence(Frame().windowHandle(), newKey);
            QTest::mouseClick(Frame().windowHandle(), Qt::LeftButton, {}, newButton);
        });
        user.start();
        // Route returns only after the whole run, so every tick, and every recorded step, happened
        // inside it.
        QVERIFY(Frame().Route(ID_EXECUTE_ALL_QUEUES));
        user.stop();

        // Each output name is the picture's base name, run, plus the entry's suffix, with .jpg.
        const QStringList expected = {QStringLiteral("Queue entry 1 of 3: run_a.jpg"),
                                      QStringLiteral("Queue entry 2 of 3: run_b.jpg"),
                                      QStringLiteral("Queue entry 3 of 3: run_c.jpg")};
        QCOMPARE(steps, expected);
        QVERIFY(statusFollows);
        QCOMPARE(App().Documents().size(), documents);
        // After the run the progress window may be gone or only hidden; either passes.
        QVERIFY(ProgressWindow() == nullptr || !ProgressWindow()->isVisible());
        QVERIFY(!Frame().statusBar()->currentMessage().startsWith(QStringLiteral("Queue entry")));
        for (const char* name : {"run_a.jpg", "run_b.jpg", "run_c.jpg"}) {
            QVERIFY2(QFile::exists(m_dir.filePath(QString::fromLatin1(name))), name);
        }

        // Once the run is over the same key and button work.
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        QTest::keySequence(Frame().windowHandle(), newKey);
        // Now each input makes exactly one document.
        QCOMPARE(App().Documents().size(), documents + 1);
        QTest::mouseClick(Frame().windowHandle(), Qt::LeftButton, {}, newButton);
        QCOMPARE(App().Documents().size(), documents + 2);
    }
};

// The application is built here rather than by QTEST_MAIN, so the object App() casts really is a
// CTransformApp.
int main(int argc, char* argv[]) {
    CTransformApp app(argc, argv);
    ProgressTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProgressTest.moc"
