// The application and its main frame: menus from the command table, command
// states along the route, start-up, recent files, dropped files, windows on a
// document, Execute All Queues, closing with changes, and the Fourier command
// from the keyboard against the command-line program.

#include <deque>
#include <filesystem>
#include <memory>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "document/DibDoc.h"
#include "picture/BmpFile.h"
#include "ui/ChildFrame.h"
#include "ui/CommandIds.h"
#include "ui/DesignCommands.h"
#include "ui/MainFrame.h"
#include "ui/QtShell.h"
#include "ui/StartUp.h"
#include "ui/TransformApp.h"
#include "view/ViewLayout.h"

namespace {

// The Qt shell with message boxes answered from a script and recorded.
class RecordingShell : public QtShell {
public:
    // Only the text and buttons are kept; the icon is dropped.
    struct Message {
        std::string text;
        MessageButtons buttons;
    };

    MessageAnswer ShowMessage(std::string_view text, MessageButtons buttons, MessageIcon /*icon*/) override {
        messages.push_back({std::string(text), buttons});
        // Unlike the scripted test shell, an empty queue is no failure here: OK boxes answer Ok
        // and every question answers Cancel.
        if (answers.empty()) {
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void ShowFailure(std::string_view text, std::string_view /*reason*/, MessageIcon icon) override {
        // Failures are recorded as plain OK messages, and their reason is discarded.
        ShowMessage(text, MessageButtons::Ok, icon);
    }

    void ShowProgressStep(std::string_view step) override {
        steps.emplace_back(step);
        // The step is recorded first and then passed on, so the real progress display still runs.
        QtShell::ShowProgressStep(step);
    }

    std::vector<Message> messages;
    std::vector<std::string> steps;
    std::deque<MessageAnswer> answers;
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// What a design line shows in a Qt menu: the label, a tab and the key in the desktop's spelling.
QString ShownText(const std::string& designText) {
    const ItemText item = SplitItemText(designText);
    // Without a key hint only the label is shown; otherwise the label, a tab and KeyHintText of
    // the hint.
    return item.hint.empty() ? Text(item.label) : Text(item.label) + QLatin1Char('\t') + KeyHintText(item.hint);
}

CTransformApp& App() {
    // Relies on main having created the application object as a CTransformApp.
    return *static_cast<CTransformApp*>(QCoreApplication::instance());
}

}  // namespace

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only paint events are counted. Returning false lets every event go on to the widget.
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class AppTest : public QObject {
    Q_OBJECT

private:
    // Lives for the whole run and holds the copied pictures, their outputs and the settings file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingShell> m_shell;
    // Released before m_shell is replaced or destroyed, so the scope never outlives the shell it
    // was made with.
    std::unique_ptr<ScopedShell> m_current;

    CMainFrame& Frame() { return *App().MainFrame(); }

    // A copy of the sample picture in the test's folder (its Fourier file goes beside it).
    QString Picture(const QString& name) {
        const QString path = m_dir->filePath(name);
        // QFile::copy refuses to overwrite, so an earlier copy is removed first. The permissions
        // then make the copy writable by the owner, whatever the sample's own permissions are.
        QFile::remove(path);
        QFile::copy(QStringLiteral(ONDULIX_SAMPLES_DIR "/hills.bmp"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // Starts the program's frame on a fresh shell, as a restart does.
    void Start() {
        // The old scope ends before the new shell is made, so two scopes never overlap.
        m_current.reset();
        m_shell = std::make_unique<RecordingShell>();
        m_current = std::make_unique<ScopedShell>(*m_shell);
        QVERIFY(App().InitMainFrame(*m_shell));
        Frame().show();
        // Waits for exposure and activation, because later checks on the active child and on
        // keyboard input need an active frame.
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
    }

    void Stop() {
        // The application shuts down while its shell is still in place; only then are the scope
        // and shell released.
        App().ShutDown();
        m_current.reset();
        m_shell.reset();
    }

    QStringList MenuTitles() {
        QStringList titles;
        for (QAction* action : Frame().menuBar()->actions()) {
            titles << action->text();
        }
        return titles;
    }

    void VerifyMenuBar(const std::vector<design::Menu>& expected) {
        QStringList titles;
        for (const design::Menu& menu : expected) {
            titles << Text(menu.text);
        }
        // Titles are compared first, so a missing or extra menu fails before any menu is indexed.
        QCOMPARE(MenuTitles(), titles);
        const QList<QAction*> menus = Frame().menuBar()->actions();
        for (std::size_t m = 0; m < expected.size(); ++m) {
            QList<QAction*> lines = menus[int(m)]->menu()->actions();
            // Window-list entries are added while the program runs and are not in the design
            // table, so they are left out of the comparison.
            lines.removeIf([](QAction* a) { return a->property("windowList").toBool(); });
            QCOMPARE(lines.size(), int(expected[m].lines.size()));
            for (std::size_t i = 0; i < expected[m].lines.size(); ++i) {
                const design::Line& line = expected[m].lines[i];
                QAction* action = lines[int(i)];
                // A design line with id 0 must be a separator; every other line must carry its id
                // as data and its text as ShownText renders it.
                QCOMPARE(action->isSeparator(), line.id == 0);
                if (line.id != 0) {
                    QCOMPARE(action->data().toInt(), line.id);
                    QCOMPARE(action->text(), ShownText(line.text));
                }
            }
        }
    }

    // Shows a menu so that its update handlers run, and gives its action for `id`.
    QAction* MenuAction(int id) {
        for (QAction* menuAction : Frame().menuBar()->actions()) {
            QMenu* menu = menuAction->menu();
            // Emitting aboutToShow runs the menu's update handlers, so enable and check states are
            // current before the action is returned.
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                // Recent-file entries are passed over, so one is never mistaken for the command
                // line with the same id.
                if (action->data().toInt() == id && !action->property("recent").toBool()) {
                    return action;
                }
            }
        }
        return nullptr;
    }

    // Lets closed windows go, as the event loop does.
    static void Settle() {
        // processEvents alone leaves deleteLater requests pending, so deferred deletes are sent
        // explicitly first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QWidget* ActiveView() {
        CChildFrame* child = Frame().ActiveChild();
        return child ? child->widget() : nullptr;
    }

    // Plays the user in the next modal dialog: `act` runs once the dialog's own loop runs.
    void OnNextDialog(std::function<void(QDialog&)> act) {
        m_shell->SetModalObserver([this, act](QDialog& dialog) {
            // The dialog's exec has not started when the observer runs. A zero-delay timer with
            // the dialog as context runs act inside the dialog's own loop, and is dropped if the
            // dialog is deleted first. act is copied into the timer's functor, so it survives the
            // clearing below.
            QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
            m_shell->SetModalObserver({});  // destroys this lambda: the last thing it does
        });
    }

    static QAbstractButton* Control(QDialog& dialog, int id) {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            // Matches on the ondulixControlId property; null when no button carries that id.
            if (button->property("ondulixControlId").toInt() == id) {
                return button;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Recent files live in the test's folder, never in the user's settings.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->filePath(QStringLiteral("settings")));
    }

    void init() {
        // Cleared before each start, so recent files and other settings from an earlier test do
        // not carry over.
        QSettings().clear();
        Start();
    }

    void cleanup() { Stop(); }

    void startsWithOneUntitledDocument() {
        QVERIFY(ProcessStartCommand(App(), StartCommand{}));
        QCOMPARE(App().Documents().size(), std::size_t{1});
        // A new untitled document is named Ondulix1, and the frame title appends it after " - ".
        QCOMPARE(App().Documents()[0]->GetTitle(), std::string("Ondulix1"));
        QCOMPARE(Frame().windowTitle(), QStringLiteral("Bitmap Ondulix Modification - Ondulix1"));
        QCOMPARE(Frame().ActiveChild()->windowTitle(), QStringLiteral("Ondulix1"));
        QVERIFY(App().Documents()[0]->GetResultDib().IsNull());
    }

    void startsWithAPicture() {
        StartCommand command;
        command.file = Picture(QStringLiteral("start.bmp"));
        QVERIFY(ProcessStartCommand(App(), command));
        QCOMPARE(App().Documents().size(), std::size_t{1});
        QCOMPARE(App().Documents()[0]->GetTitle(), std::string("start.bmp"));
        QCOMPARE(App().Documents()[0]->GetPictureSize(), (CSize{320, 240}));
        QVERIFY(m_shell->messages.empty());
    }

    void commandLinesAsParsed_data() {
        QTest::addColumn<QStringList>("arguments");
        // An exitStatus of -1 stands for "no early exit", matching what the test maps a start to.
        QTest::addColumn<int>("exitStatus");  // -1: the program starts
        QTest::addColumn<QString>("file");
        QTest::newRow("a file") << QStringList{"a.bmp"} << -1 << "a.bmp";
        // Qt's options and their values, such as "-style Fusion", must not be taken as the file
        // name.
        QTest::newRow("Qt's style option") << QStringList{"-style", "Fusion", "a.bmp"} << -1 << "a.bmp";
        QTest::newRow("Qt's platform option") << QStringList{"-platform", "offscreen"} << -1 << "";
        QTest::newRow("Qt's flag and geometry") << QStringList{"-reverse", "-geometry", "600x400", "b.jpg"} << -1
                                                << "b.jpg";
        QTest::newRow("short help") << QStringList{"-h"} << 0 << "";
        QTest::newRow("help with Qt's options") << QStringList{"--help-all"} << 0 << "";
        // An unknown option exits with status 2 and opens no file.
        QTest::newRow("unknown option") << QStringList{"-bogus", "a.bmp"} << 2 << "";
    }

    void commandLinesAsParsed() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitStatus);
        QFETCH(QString, file);
        const ParsedCommandLine parsed = ParseStartCommand(QStringList{"ondulix"} + arguments);
        // Folds the parsed result into one number: the exit status when parsing asks to exit now,
        // else -1.
        QCOMPARE(parsed.exitNow ? parsed.exitStatus : -1, exitStatus);
        QCOMPARE(parsed.command.file, file);
    }

    void startFailsOnAFileThatCannotBeOpened_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.bmp");
        QTest::newRow("not a picture") << QStringLiteral("notes.txt");
        QTest::newRow("broken bitmap") << QStringLiteral("broken.bmp");
    }

    void startFailsOnAFileThatCannotBeOpened() {
        QFETCH(QString, name);
        // All three candidate files are prepared for every row, and only the named one is opened;
        // missing.bmp is never created.
        QFile broken(m_dir->filePath(QStringLiteral("broken.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("BM not really a bitmap");
        broken.close();
        QFile notes(m_dir->filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();

        StartCommand command;
        command.file = m_dir->filePath(name);
        // A failed start leaves no document open and gives the user at least one message.
        QVERIFY(!ProcessStartCommand(App(), command));
        QVERIFY(App().Documents().empty());
        QVERIFY2(!m_shell->messages.empty(), "the user is told why");
    }

    void menusFollowTheTableAndTheActiveWindow() {
        // With no document the frame menu is shown. Any open document switches to the document
        // menu, which stays while one of two documents remains.
        VerifyMenuBar(design::kFrameMenu);
        App().NewDocument();
        VerifyMenuBar(design::kDocumentMenu);
        App().NewDocument();
        Frame().ActiveChild()->close();
        Settle();
        VerifyMenuBar(design::kDocumentMenu);
        Frame().ActiveChild()->close();
        Settle();
        VerifyMenuBar(design::kFrameMenu);
    }

    void keysAsTheKeyTable() {
        App().NewDocument();
        QWidget* view = ActiveView();
        for (const design::Key& key : design::kKeys) {
            const QKeySequence sequence(Text(key.key), QKeySequence::PortableText);
            // Keys without a modifier belong to the picture view alone.
            const bool viewKey = key.key == "Return" || key.key == "Enter" || key.key == "Space";
            int found = 0;
            for (QAction* action : Frame().actions()) {
                // Adding the comparison's bool counts matches, so a key bound both on the frame
                // and on the view counts 2 and fails.
                found += action->shortcut() == sequence && action->data().toInt() == key.id;
            }
            for (QShortcut* shortcut : view->findChildren<QShortcut*>()) {
                found += shortcut->key() == sequence && shortcut->property("commandId").toInt() == key.id;
            }
            QVERIFY2(found == 1, key.key.c_str());
            const bool onView = std::ranges::any_of(view->findChildren<QShortcut*>(),
                                                    [&](QShortcut* s) { return s->key() == sequence; });
            QCOMPARE(onView, viewKey);
        }
    }

    void toolbarAsDesigned() {
        const QList<QAction*> buttons = Frame().ToolBar()->actions();
        QCOMPARE(buttons.size(), int(design::kToolbar.size()));
        for (std::size_t i = 0; i < design::kToolbar.size(); ++i) {
            // A zero entry in the design table must be a separator; any other entry must carry
            // that command id.
            QCOMPARE(buttons[int(i)]->isSeparator(), design::kToolbar[i] == 0);
            if (design::kToolbar[i] != 0) {
                QCOMPARE(buttons[int(i)]->data().toInt(), design::kToolbar[i]);
            }
        }
        // Index 10 is checked for its tooltip and index 0 for its status tip, as the design table
        // orders them.
        QCOMPARE(buttons[10]->toolTip(), QStringLiteral("Fourier Operation Menu"));
        QCOMPARE(buttons[0]->statusTip(), QStringLiteral("Create a new document"));
    }

    void toolbarAndStatusBarToggleWithTheirCheckMarks() {
        for (int id : {int(ID_VIEW_TOOLBAR), int(ID_VIEW_STATUS_BAR)}) {
            QWidget* bar = id == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(Frame().ToolBar()) : Frame().statusBar();
            // MenuAction is called afresh each time so the update handlers recompute the check
            // mark after every toggle.
            QVERIFY(MenuAction(id)->isChecked());
            MenuAction(id)->trigger();
            QVERIFY(bar->isHidden());
            QVERIFY(!MenuAction(id)->isChecked());
            // Triggering twice returns each bar to shown, leaving the frame as the next iteration
            // and test expect it.
            MenuAction(id)->trigger();
            QVERIFY(!bar->isHidden());
            QVERIFY(MenuAction(id)->isChecked());
        }
    }

    void statusBarPanes() {
        QLabel* size = Frame().SizePane();
        // Before any picture is painted, the pane shows its placeholder and is at least as wide as
        // its designed sample string.
        QCOMPARE(size->text(), QStringLiteral("_______________"));
        QVERIFY(size->width() >= size->fontMetrics().horizontalAdvance(QStringLiteral("initial length of the string")));
        QCOMPARE(Frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
        for (const char* name : {"CAP", "NUM", "SCRL"}) {
            QVERIFY(Frame().statusBar()->findChild<QLabel*>(QString::fromLatin1(name)) != nullptr);
        }
        // After a view has painted its picture, the idle update shows its size.
        QVERIFY(App().OpenDocumentFile(Picture(QStringLiteral("panes.bmp"))));
        // grab() paints the view at once, and the idle update then copies the picture's size into
        // the pane.
        ActiveView()->grab();  // paints the view and its scrolled area now
        Frame().OnIdle();
        QCOMPARE(size->text(), QStringLiteral("Size :     X: 320     Y: 240"));
        const int designed = size->width();
        // A size with more digits than the designed width holds widens the pane rather than being cut.
        const QString large = QStringLiteral("Size :     X: 16384     Y: 16384");
        // StatusPaneText returns a reference, so this sets the pane text directly; the idle update
        // shows it and Settle lets the layout widen the label.
        StatusPaneText() = large.toStdString();
        Frame().OnIdle();
        Settle();
        QCOMPARE(size->text(), large);
        QVERIFY(size->contentsRect().width() >= size->fontMetrics().horizontalAdvance(large));
        QVERIFY(size->width() >= designed);
    }

    // Enable and check states along the route, in the states that matter.
    void commandStates() {
        struct Expect {
            int id;
            bool enabled;
        };
        const auto verify = [this](const char* state, std::initializer_list<Expect> expects) {
            for (const Expect& e : expects) {
                // A failure names the state and the command id, as in "a picture: command 57664".
                QVERIFY2(Frame().StateOf(e.id).enabled == e.enabled,
                         qPrintable(QStringLiteral("%1: command %2").arg(QString::fromLatin1(state)).arg(e.id)));
            }
        };
        // With no document only application-level commands are enabled; document commands, the
        // recent-file entry and Execute All Queues are not.
        verify("no document", {{ID_FILE_NEW, true}, {ID_FILE_OPEN, true}, {ID_FILE_PRINT_SETUP, true},
                               {ID_APP_EXIT, true}, {ID_APP_ABOUT, true}, {ID_FILE_CLOSE, false},
                               {ID_FILE_SAVE, false}, {ID_FILE_SAVE_AS, false}, {ID_FOURIER_MODIFY, false},
                               {ID_WINDOW_NEW, false}, {ID_FILE_MRU_FILE1, false}, {ID_EXECUTE_ALL_QUEUES, false}});
        App().NewDocument();
        // An untitled document without a picture already enables the document and window commands,
        // the Fourier commands included.
        verify("no picture", {{ID_FILE_CLOSE, true}, {ID_FILE_SAVE, true}, {ID_FILE_SAVE_AS, true},
                              {ID_WINDOW_NEW, true}, {ID_WINDOW_CASCADE, true}, {ID_FOURIER_QUEUE, true},
                              {ID_SET_ONE_FREQUENCY, true}, {ID_FOURIER_MODIFY, true}});
        CDibDoc* doc = App().OpenDocumentFile(Picture(QStringLiteral("states.bmp")));
        QVERIFY(doc != nullptr);
        // One opened file fills the first recent-file entry only, so the second stays disabled.
        verify("a picture", {{ID_FOURIER_MODIFY, true}, {ID_SAVE_FOURIER, true}, {ID_FILE_MRU_FILE1, true},
                             {ID_FILE_MRU_FILE2, false}});
        QVERIFY(!Frame().StateOf(ID_ASK_BEFORE_DELETE).checked);
        // Routing the command toggles the document's flag, and both the route state and the menu's
        // check mark must follow. The flag is then set back on the document itself.
        QVERIFY(Frame().Route(ID_ASK_BEFORE_DELETE));
        QVERIFY(Frame().StateOf(ID_ASK_BEFORE_DELETE).checked);
        QVERIFY(MenuAction(ID_ASK_BEFORE_DELETE)->isChecked());
        doc->m_bAskBeforeDelete = false;
    }

    void recentFilesSurviveARestart() {
        const QString a = Picture(QStringLiteral("recent_a.bmp"));
        const QString b = Picture(QStringLiteral("recent_b.bmp"));
        QVERIFY(App().OpenDocumentFile(a));
        QVERIFY(App().OpenDocumentFile(b));
        Stop();
        Start();
        // Read by the shell that the restart created, so the list can only come from the saved
        // settings.
        const QStringList recent = m_shell->RecentFiles();
        QCOMPARE(recent.size(), 2);
        // The most recently opened file is listed first.
        QVERIFY(recent[0].endsWith(QStringLiteral("recent_b.bmp")));
        QVERIFY(recent[1].endsWith(QStringLiteral("recent_a.bmp")));
        QAction* first = nullptr;
        QMenu* file = Frame().menuBar()->actions()[0]->menu();
        emit file->aboutToShow();
        for (QAction* action : file->actions()) {
            if (action->property("recent").toBool() && action->data().toInt() == ID_FILE_MRU_FILE1) {
                first = action;
            }
        }
        QVERIFY(first != nullptr);
        // Entries carry a numbered mnemonic, so the first one begins with "&1 ".
        QVERIFY(first->text().startsWith(QStringLiteral("&1 ")));
        first->trigger();
        // Triggering the first entry reopens recent_b.bmp as the only document, since Stop closed
        // everything.
        QCOMPARE(App().Documents().size(), std::size_t{1});
        QCOMPARE(App().Documents()[0]->GetTitle(), std::string("recent_b.bmp"));
    }

    void twoDroppedFilesOpenAsTwoDocuments() {
        // The mime data is owned here and outlives both events that refer to it.
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(Picture(QStringLiteral("drop_a.bmp"))),
                       QUrl::fromLocalFile(Picture(QStringLiteral("drop_b.bmp")))});
        const QPoint at = Frame().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &enter);
        // The drop is only delivered after the frame accepts the drag entering it.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &drop);
        QCOMPARE(App().Documents().size(), std::size_t{2});
        QCOMPARE(Frame().MdiArea()->subWindowList().size(), 2);
    }

    void newWindowSharesTheDocument() {
        CDibDoc* doc = App().OpenDocumentFile(Picture(QStringLiteral("shared.bmp")));
        QVERIFY(doc != nullptr);
        QVERIFY(Frame().Route(ID_WINDOW_NEW));
        const auto windows = Frame().WindowsOf(*doc);
        QCOMPARE(windows.size(), std::size_t{2});
        // With two windows on one document, each title gets a ":n" suffix. Closing one returns the
        // other to the plain title, and closing the last window ends the document.
        QCOMPARE(windows[0]->windowTitle(), QStringLiteral("shared.bmp:1"));
        QCOMPARE(windows[1]->windowTitle(), QStringLiteral("shared.bmp:2"));
        QCOMPARE(App().Documents().size(), std::size_t{1});
        windows[0]->close();
        Settle();
        QCOMPARE(Frame().WindowsOf(*doc).size(), std::size_t{1});
        QCOMPARE(Frame().WindowsOf(*doc)[0]->windowTitle(), QStringLiteral("shared.bmp"));
        Frame().WindowsOf(*doc)[0]->close();
        Settle();
        QVERIFY(App().Documents().empty());
    }

    // File Close on a document with more than one window closes them all and the document.
    void closingADocumentClosesEveryWindowOfIt_data() {
        QTest::addColumn<int>("secondWindow");
        QTest::newRow("new window") << int(ID_WINDOW_NEW);
        QTest::newRow("spectrum window") << int(ID_VIEW_SPECTRUM);
    }

    void closingADocumentClosesEveryWindowOfIt() {
        QFETCH(int, secondWindow);
        QVERIFY(App().OpenDocumentFile(Picture(QStringLiteral("closing.bmp"))) != nullptr);
        // The route opens a second window on the same document, either a plain view or the
        // spectrum.
        QVERIFY(Frame().Route(secondWindow));
        QCOMPARE(Frame().MdiArea()->subWindowList().size(), 2);
        // One File Close must remove both windows and the document.
        QVERIFY(Frame().Route(ID_FILE_CLOSE));
        Settle();
        QVERIFY(App().Documents().empty());
        QVERIFY(Frame().MdiArea()->subWindowList().isEmpty());
    }

    // Save As and Open into a document rename it; its windows and the frame follow at the next idle update.
    void windowTitlesFollowARenamedDocument() {
        CDibDoc* doc = App().OpenDocumentFile(Picture(QStringLiteral("before.bmp")));
        QVERIFY(doc != nullptr);
        QVERIFY(Frame().Route(ID_WINDOW_NEW));
        // Setting the title directly stands in for Save As or Open; nothing changes on screen
        // until the idle update below.
        doc->SetTitle("after.jpg");
        Frame().OnIdle();
        const auto windows = Frame().WindowsOf(*doc);
        QCOMPARE(windows.size(), std::size_t{2});
        QCOMPARE(windows[0]->windowTitle(), QStringLiteral("after.jpg:1"));
        QCOMPARE(windows[1]->windowTitle(), QStringLiteral("after.jpg:2"));
        QCOMPARE(Frame().windowTitle(), QStringLiteral("Bitmap Ondulix Modification - after.jpg"));
    }

    void ctrlF6MovesAndCtrlF4ClosesTheActiveWindow() {
        CDibDoc* doc = App().OpenDocumentFile(Picture(QStringLiteral("keyclose.bmp")));
        QVERIFY(doc != nullptr);
        QVERIFY(Frame().Route(ID_WINDOW_NEW));
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        const auto windows = Frame().WindowsOf(*doc);
        // The window just created by Window New is the active one.
        QCOMPARE(Frame().ActiveChild(), windows[1]);
        Frame().ActiveChild()->showMinimized();  // a minimised window has no view to take keys
        QTest::keyClick(Frame().windowHandle(), Qt::Key_F6, Qt::ControlModifier);
        // Ctrl+F6 moves to the next window and Ctrl+Shift+F6 back. QTRY_COMPARE polls because
        // activation passes through the event loop.
        QTRY_COMPARE(Frame().ActiveChild(), windows[0]);
        QTest::keyClick(Frame().windowHandle(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(Frame().ActiveChild(), windows[1]);
        // Restored so that Ctrl+F4 closes this window. The second Ctrl+F4 closes the last window,
        // and with it the document.
        windows[1]->showNormal();
        QTest::keyClick(Frame().windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        Settle();
        QCOMPARE(Frame().WindowsOf(*doc).size(), std::size_t{1});
        QTest::keyClick(Frame().windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        Settle();
        QVERIFY(App().Documents().empty());
    }

    // A Fourier operation run in one window of a document repaints its other windows too.
    void anOperationRepaintsEveryWindowOfTheDocument() {
        CDibDoc* doc = App().OpenDocumentFile(Picture(QStringLiteral("two.bmp")));
        QVERIFY(doc != nullptr);
        QVERIFY(Frame().Route(ID_WINDOW_NEW));
        // Tiling keeps both viewports visible side by side, so the other window can receive paint
        // events.
        QVERIFY(Frame().Route(ID_WINDOW_TILE_HORZ));
        const auto windows = Frame().WindowsOf(*doc);
        QCOMPARE(windows.size(), std::size_t{2});
        auto* other = qobject_cast<QAbstractScrollArea*>(windows[0]->widget());
        QVERIFY(other != nullptr && windows[1]->widget() == ActiveView());
        // Lets paints caused by tiling pass before the counter is installed, so only repaints
        // after the operation are counted.
        Settle();

        PaintCounter paints;
        other->viewport()->installEventFilter(&paints);
        bool shown = false;
        OnNextDialog([&shown](QDialog& dialog) {
            shown = true;
            // Control 110 selects 1/R and control 1 is Okay, as in the Enter test below.
            Control(dialog, 110)->click();
            Control(dialog, 1)->click();
        });
        QVERIFY(Frame().Route(ID_FOURIER_MODIFY));
        Settle();
        QVERIFY(shown);
        QVERIFY(paints.count > 0);
    }

    void windowArrangements() {
        for (int i = 0; i < 3; ++i) {
            App().NewDocument();
        }
        const QList<QMdiSubWindow*> windows = Frame().MdiArea()->subWindowList(QMdiArea::CreationOrder);
        QVERIFY(Frame().Route(ID_WINDOW_TILE_HORZ));
        for (int i = 1; i < windows.size(); ++i) {
            // After tiling, windows next to each other in creation order do not overlap.
            QVERIFY(!windows[i]->geometry().intersects(windows[i - 1]->geometry()));
        }
        QVERIFY(Frame().Route(ID_WINDOW_CASCADE));
        // Cascading makes the first two windows overlap.
        QVERIFY(windows[0]->geometry().intersects(windows[1]->geometry()));
        windows[0]->showMinimized();
        windows[1]->showMinimized();
        QVERIFY(Frame().Route(ID_WINDOW_ARRANGE));
        const int bottom = Frame().MdiArea()->viewport()->height();
        for (int i = 0; i < 2; ++i) {
            // QRect::bottom is top + height - 1, so a minimised window resting on the viewport's
            // lower edge has bottom() + 1 equal to the viewport height.
            QCOMPARE(windows[i]->geometry().bottom() + 1, bottom);
        }
        QVERIFY(!windows[0]->geometry().intersects(windows[1]->geometry()));
    }

    void executeAllQueuesRunsOverTheWindowsInCreationOrder() {
        std::vector<CDibDoc*> docs;
        for (const char* name : {"qa.bmp", "qb.bmp", "qc.bmp"}) {
            CDibDoc* doc = App().OpenDocumentFile(Picture(QString::fromLatin1(name)));
            QVERIFY(doc != nullptr);
            // Each document gets one queue entry whose output name adds the suffix "_q".
            doc->m_Queue[0].strSuffix = "_q";
            doc->m_Queue[0].nOperation = 1;
            doc->m_nOutputFormat = 1;
            docs.push_back(doc);
        }
        // qb is made active, so the run starts there and wraps round through creation order: qb,
        // qc, then qa.
        Frame().MdiArea()->setActiveSubWindow(Frame().WindowsOf(*docs[1]).front());
        QVERIFY(Frame().Route(ID_EXECUTE_ALL_QUEUES));
        std::vector<std::string> expected;
        for (const char* name : {"qb_q.bmp", "qc_q.bmp", "qa_q.bmp"}) {
            QVERIFY2(std::filesystem::exists(m_dir->filePath(QString::fromLatin1(name)).toStdString()), name);
            expected.push_back(std::string("Queue entry 1 of 1: ") + name);
        }
        QCOMPARE(m_shell->steps, expected);  // the run's own order, not the files' times
    }

    void closingAModifiedDocumentAsks() {
        CDibDoc* doc = App().NewDocument();
        doc->SetModifiedFlag();
        // Cancel on the save question keeps the document open, with the question asked exactly
        // once.
        m_shell->answers = {MessageAnswer::Cancel};
        QVERIFY(Frame().Route(ID_FILE_CLOSE));
        QCOMPARE(m_shell->messages.size(), std::size_t{1});
        QCOMPARE(m_shell->messages[0].text, std::string("Save changes to Ondulix1?"));
        QVERIFY(m_shell->messages[0].buttons == MessageButtons::YesNoCancel);
        QCOMPARE(App().Documents().size(), std::size_t{1});

        // The frame's close asks too, and Cancel keeps the program.
        m_shell->answers = {MessageAnswer::Cancel};
        QVERIFY(!Frame().close());
        QCOMPARE(m_shell->messages.size(), std::size_t{2});

        // No closes the document without saving, and it is gone once its window has been deleted.
        m_shell->answers = {MessageAnswer::No};
        QVERIFY(Frame().Route(ID_FILE_CLOSE));
        Settle();
        QVERIFY(App().Documents().empty());
    }

    // However many documents are opened, each new window starts whole inside the area.
    void newWindowsOpenInsideTheArea() {
        for (int i = 0; i < 9; ++i) {
            // Nine documents are enough for the automatic placement to have to wrap inside the
            // area.
            App().NewDocument();
        }
        Settle();
        const QRect area = Frame().MdiArea()->viewport()->rect();
        QPoint previous(-1, -1);
        for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            QVERIFY2(area.contains(window->geometry()), qPrintable(window->windowTitle()));
            // Consecutive windows must not share a position, or each new one would cover the last.
            QVERIFY(window->pos() != previous);  // one does not hide the one before
            previous = window->pos();
        }
    }

    // Tile fits seven windows, a spectrum window among them, into the frame as it is.
    void tileKeepsTheFrameSize() {
        QVERIFY(App().OpenDocumentFile(Picture(QStringLiteral("tiled.bmp"))) != nullptr);
        // The picture's window, its spectrum window and five new documents make seven windows.
        QVERIFY(Frame().Route(ID_VIEW_SPECTRUM));
        for (int i = 0; i < 5; ++i) {
            App().NewDocument();
        }
        Settle();
        const QSize before = Frame().size();
        QVERIFY(Frame().Route(ID_WINDOW_TILE_HORZ));
        Settle();
        // Tiling must fit the windows into the frame as it stands, never by resizing the frame.
        QCOMPARE(Frame().size(), before);
        const QRect area = Frame().MdiArea()->viewport()->rect();
        for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList()) {
            QVERIFY2(area.contains(window->geometry()), qPrintable(window->windowTitle()));
        }
    }

    // Exit asks about every modified document before it closes any: Cancel at the
    // second question keeps all three documents, the unmodified one included.
    void cancellingExitClosesNothing() {
        CDibDoc* first = App().NewDocument();
        App().NewDocument();
        CDibDoc* third = App().NewDocument();
        first->SetModifiedFlag();
        third->SetModifiedFlag();
        // No answers the first document. Cancel on the third stops the exit before anything is
        // closed, and the unmodified second document is never asked about.
        m_shell->answers = {MessageAnswer::No, MessageAnswer::Cancel};
        QVERIFY(!Frame().close());
        Settle();
        QCOMPARE(m_shell->messages.size(), std::size_t{2});
        QCOMPARE(App().Documents().size(), std::size_t{3});
        QCOMPARE(Frame().MdiArea()->subWindowList().size(), 3);

        m_shell->answers = {MessageAnswer::No, MessageAnswer::No};
        QVERIFY(Frame().close());
        Settle();
        // The second exit asks both modified documents again, for a total of 4 messages.
        QCOMPARE(m_shell->messages.size(), std::size_t{4});  // each asked once more, no more
        QVERIFY(App().Documents().empty());
    }

    // Enter on the picture view, 1/R and Okay: the same Result as the command-line program.
    void enterRunsTheFourierOperationLikeTheCommandLine() {
        CDibDoc* doc = App().OpenDocumentFile(Picture(QStringLiteral("enter.bmp")));
        QVERIFY(doc != nullptr);
        bool shown = false;
        OnNextDialog([&shown](QDialog& dialog) {
            shown = true;
            QAbstractButton* inverseR = Control(dialog, 110);
            QAbstractButton* okay = Control(dialog, 1);
            QVERIFY(inverseR != nullptr && okay != nullptr);
            inverseR->click();
            okay->click();
        });
        QWidget* view = ActiveView();
        view->setFocus();
        // Return on the focused view opens the Fourier dialog, and the scripted clicks choose 1/R
        // and Okay.
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(shown);

        const QString expected = m_dir->filePath(QStringLiteral("cli_r.bmp"));
        QProcess cli;
        cli.setWorkingDirectory(m_dir->path());
        // The command-line program works on its own copy, cli.bmp, so it cannot see the GUI's
        // outputs.
        cli.start(QStringLiteral(ONDULIX_CLI_PATH),
                  {QStringLiteral("apply"), Picture(QStringLiteral("cli.bmp")), QStringLiteral("inv-r"),
                   QStringLiteral("--param"), QStringLiteral("2"), QStringLiteral("--out"), expected});
        // Allows up to 60 s for the command-line run.
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        CSize size;
        HDIB written;
        QVERIFY(LoadBmpFile(expected.toStdString(), written, size) != 0);
        const HDIB& result = doc->GetResultDib();
        // 40 header bytes plus 320 × 240 pixels of 3 bytes each: 230,440 bytes, of which
        // everything after the header must match.
        const std::size_t bytes = 40 + std::size_t{320} * 3 * 240;
        QVERIFY(result.Size() >= bytes && written.Size() >= bytes);
        QVERIFY(std::equal(result.Lock() + 40, result.Lock() + bytes, written.Lock() + 40));
    }

    // Enter and Space reach the picture commands from the view only, never from an edit.
    void enterAndSpaceStayWithEdits() {
        App().OpenDocumentFile(Picture(QStringLiteral("edit.bmp")));
        auto* edit = new QLineEdit(Frame().statusBar());
        Frame().statusBar()->addWidget(edit);
        edit->show();
        edit->setFocus();
        bool shown = false;
        // Any dialog that opened would be rejected at once, so a wrongly routed key fails the
        // check instead of hanging the test.
        m_shell->SetModalObserver([&shown](QDialog& dialog) {
            shown = true;
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        });
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Space);
        QVERIFY(!shown);
        // Both keys reach the edit: Return leaves the text alone and Space types a single space.
        QCOMPARE(edit->text(), QStringLiteral(" "));
        // The observer is cleared and the edit deleted before cleanup, so neither reaches a later
        // test.
        m_shell->SetModalObserver({});
        delete edit;
    }
};

int main(int argc, char* argv[]) {
    CTransformApp app(argc, argv);
    // Fixed 96 DPI keeps font metrics and window sizes the same whatever the screen, so the pixel
    // checks above hold on any display.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    AppTest test;
    // The application is created first, because the tests reach it through
    // QCoreApplication::instance().
    return QTest::qExec(&test, argc, argv);
}

#include "AppTest.moc"
