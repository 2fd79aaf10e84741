// The Qt shell's services on real windows: message boxes, the wait cursor,
// file dialogs, recent files, the active-document chain over a QMdiArea and
// views that repaint, and modal dialogs from the compiled-in templates.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "dialogs/AboutDlg.h"
#include "platform/Document.h"
#include "ui/DialogPreview.h"
#include "ui/DialogWindow.h"
#include "ui/DocumentView.h"
#include "ui/FileFilter.h"
#include "ui/ProgramResources.h"
#include "ui/QtShell.h"
#include "ui/QtText.h"

namespace {

// A document whose open and save always succeed, for tests that need no files.
class TestDocument : public CDocument {
public:
    bool OnOpenDocument(const std::string&) override { return true; }
    bool OnSaveDocument(const std::string&) override { return true; }
};

// A view that counts its OnUpdate calls; a null document stands for a view with no document.
class TestView : public QWidget, public DocumentView {
public:
    explicit TestView(CDocument* document) : m_document(document) {}
    CDocument* Document() const override { return m_document; }
    void OnUpdate() override { ++updates; }
    int updates = 0;

private:
    CDocument* m_document;
};

}  // namespace

// These enums are registered so they can be columns in QTest data rows.
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageIcon)
Q_DECLARE_METATYPE(MessageAnswer)

class QtShellTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase() {
        QVERIFY(m_settingsDir.isValid());
        // User-scope settings in the native format are pointed at the temporary folder before any
        // test writes them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        SetApplicationIdentity();
    }

    void messageBoxes_data() {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<int>("key");            // pressed, or 0 to click `button`
        QTest::addColumn<int>("button");          // a QMessageBox::StandardButton
        QTest::addColumn<int>("expectedButtons");
        QTest::addColumn<int>("expectedIcon");
        QTest::addColumn<MessageAnswer>("answer");
        using B = MessageButtons;
        using I = MessageIcon;
        using A = MessageAnswer;
        // The expected button sets are ORs of QMessageBox::StandardButton flags, so for example
        // OkCancel must show exactly Ok|Cancel.
        const int ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, yes = QMessageBox::Yes, no = QMessageBox::No;
        // The rows map Exclamation to Warning, Stop to Critical and None to NoIcon. Escape answers
        // Cancel or No where offered and Ok when Ok stands alone; Enter gives Ok or Yes.
        QTest::newRow("ok, enter") << B::Ok << I::Exclamation << int(Qt::Key_Return) << 0 << ok
                                   << int(QMessageBox::Warning) << A::Ok;
        QTest::newRow("ok, escape") << B::Ok << I::None << int(Qt::Key_Escape) << 0 << ok
                                    << int(QMessageBox::NoIcon) << A::Ok;
        QTest::newRow("ok-cancel, escape") << B::OkCancel << I::Information << int(Qt::Key_Escape) << 0
                                           << (ok | cancel) << int(QMessageBox::Information) << A::Cancel;
        QTest::newRow("ok-cancel, enter") << B::OkCancel << I::Information << int(Qt::Key_Return) << 0
                                          << (ok | cancel) << int(QMessageBox::Information) << A::Ok;
        QTest::newRow("yes-no, enter") << B::YesNo << I::Question << int(Qt::Key_Return) << 0 << (yes | no)
                                       << int(QMessageBox::Question) << A::Yes;
        QTest::newRow("yes-no, escape") << B::YesNo << I::Question << int(Qt::Key_Escape) << 0 << (yes | no)
                                        << int(QMessageBox::Question) << A::No;
        QTest::newRow("yes-no, click no") << B::YesNo << I::Exclamation << 0 << no << (yes | no)
                                          << int(QMessageBox::Warning) << A::No;
        QTest::newRow("yes-no-cancel, escape") << B::YesNoCancel << I::Stop << int(Qt::Key_Escape) << 0
                                               << (yes | no | cancel) << int(QMessageBox::Critical) << A::Cancel;
        QTest::newRow("yes-no-cancel, click no") << B::YesNoCancel << I::Stop << 0 << no << (yes | no | cancel)
                                                 << int(QMessageBox::Critical) << A::No;
    }

    // The observer runs when the shell shows a dialog modally. It records what the box shows, then
    // queues the answer so the press lands once the box's own event loop is running.
    void messageBoxes() {
        QFETCH(MessageButtons, buttons);
        QFETCH(MessageIcon, icon);
        QFETCH(int, key);
        QFETCH(int, button);
        QFETCH(int, expectedButtons);
        QFETCH(int, expectedIcon);
        QFETCH(MessageAnswer, answer);

        QtShell shell;
        const ScopedShell current(shell);
        QString caption, text;
        int shownButtons = 0, shownIcon = -1;
        shell.SetModalObserver([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            text = box->text();
            shownButtons = int(box->standardButtons());
            shownIcon = int(box->icon());
            // With the box as context the queued call is dropped if the box is gone first.
            QTimer::singleShot(0, box, [box, key, button] {
                QVERIFY(QTest::qWaitForWindowActive(box));
                if (key != 0) {
                    // The key goes to whatever holds the focus, falling back to the box when
                    // nothing does.
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key(key));
                } else {
                    box->button(QMessageBox::StandardButton(button))->click();
                }
            });
        });
        QCOMPARE(ShowMessage("Sorry, queue is full.", buttons, icon), answer);
        // The caption is expected from the shell; ShowMessage is given no caption.
        QCOMPARE(caption, QStringLiteral("Bitmap Ondulix Application"));
        QCOMPARE(text, QStringLiteral("Sorry, queue is full."));
        QCOMPARE(shownButtons, expectedButtons);
        QCOMPARE(shownIcon, expectedIcon);
    }

    // The reason is read back by parsing informativeText as HTML, so matching the raw string shows
    // the <, > and & were escaped rather than taken as markup.
    void aFailureShowsItsReasonUnderTheText() {
        QtShell shell;
        const ScopedShell current(shell);
        QString text, reason;
        shell.SetModalObserver([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box != nullptr);
            text = box->text();
            QTextDocument shown;
            shown.setHtml(box->informativeText());
            reason = shown.toPlainText();
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
        });
        ShowFailure("can't read pictures/a<b>.jpg", "the file ends inside the <picture> & its rows");
        QCOMPARE(text, QStringLiteral("can't read pictures/a<b>.jpg"));
        QCOMPARE(reason, QStringLiteral("the file ends inside the <picture> & its rows"));
    }

    // Two nested wait cursors still show a single wait cursor. A modal box shows the arrow and the
    // wait cursor returns after it, and the override is gone only when the outer one ends.
    void theWaitCursorNestsAndGivesWayToModalWindows() {
        QtShell shell;
        const ScopedShell current(shell);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        {
            const WaitCursor outer;
            const WaitCursor inner;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            Qt::CursorShape duringBox = Qt::WaitCursor;
            shell.SetModalObserver([&](QDialog& box) {
                duringBox = QGuiApplication::overrideCursor()->shape();
                QTimer::singleShot(0, &box, [&box] { box.close(); });
            });
            ShowMessage("x");
            QCOMPARE(duringBox, Qt::ArrowCursor);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // RestoreWaitCursor puts the wait cursor back after other code has replaced it.
            QGuiApplication::changeOverrideCursor(Qt::IBeamCursor);  // something else took it
            shell.RestoreWaitCursor();
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        shell.EndWaitCursor();  // one end too many changes nothing
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // Filters use label|patterns pairs ended by ||. A label already ending in its patterns is
    // kept, otherwise the patterns are added in parentheses. Patterns separated by ; are joined by
    // spaces, no pattern becomes *, and the closing bars may be left out.
    void fileFiltersBecomeQtNameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("label with its pattern") << "BMP Files (*.bmp)|*.bmp||" << QStringList{"BMP Files (*.bmp)"};
        QTest::newRow("plain labels") << "Bitmaps|*.bmp|Jpeg|*.jpg|All|*.*||"
                                      << QStringList{"Bitmaps (*.bmp)", "Jpeg (*.jpg)", "All (*.*)"};
        QTest::newRow("several patterns") << "Pictures|*.bmp;*.jpg;*.ft||" << QStringList{"Pictures (*.bmp *.jpg *.ft)"};
        QTest::newRow("no patterns") << "Anything||" << QStringList{"Anything (*)"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("no closing bars") << "Fourier (*.ft)|*.ft" << QStringList{"Fourier (*.ft)"};
    }

    void fileFiltersBecomeQtNameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(QtNameFilters(ToUtf8(filter)), expected);
    }

    void saveDialogsAddTheExtensionAndAskBeforeReplacing() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile existing(folder.filePath("taken.jpg"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        struct Case {
            QString typed;
            bool promptOverwrite;
            bool replace;        // the answer to the overwrite question, when it comes
            bool expectQuestion;
            QString expectedName;  // empty: cancelled
        };
        // A new name gets .jpg added and no question. With prompting, the existing taken.jpg asks
        // first: Yes keeps the name and No leaves the dialog cancelled. Without prompting it is
        // chosen silently.
        const Case cases[] = {
            {"result", true, true, false, "result.jpg"},
            {"taken", true, true, true, "taken.jpg"},
            {"taken", true, false, true, ""},
            {"taken", false, false, false, "taken.jpg"},
        };
        for (const Case& c : cases) {
            QtShell shell;
            bool asked = false;
            shell.SetModalObserver([&](QDialog& shown) {
                auto* dialog = qobject_cast<QFileDialog*>(&shown);
                QVERIFY(dialog != nullptr);
                QCOMPARE(dialog->nameFilters(), QStringList{"JPEG Files (*.jpg)"});
                // The outer call runs once the file dialog's loop is running: it checks the
                // initial name, types the case's name and accepts. The inner call is queued before
                // accept, so it runs inside any question accept opens. It answers the question,
                // then rejects the dialog if it is still open, as after No.
                QTimer::singleShot(0, dialog, [&, dialog] {
                    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                    QCOMPARE(name->text(), QStringLiteral("start.jpg"));  // the initial name
                    dialog->setDirectory(folder.path());
                    name->setText(c.typed);
                    QTimer::singleShot(0, dialog, [&] {
                        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                            asked = true;
                            question->button(c.replace ? QMessageBox::Yes : QMessageBox::No)->click();
                        }
                        if (dialog->isVisible()) {
                            dialog->reject();
                        }
                    });
                    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
                });
            });
            FileDialogRequest request;
            request.save = true;
            request.defaultExtension = ".jpg";
            request.filter = "JPEG Files (*.jpg)|*.jpg||";
            request.initialName = "start.jpg";
            request.promptOverwrite = c.promptOverwrite;
            std::string path;
            const bool chosen = shell.ShowFileDialog(request, path);
            QCOMPARE(asked, c.expectQuestion);
            QCOMPARE(chosen, !c.expectedName.isEmpty());
            if (chosen) {
                // The result is the full path in the chosen folder, extension added.
                QCOMPARE(FromUtf8(path), folder.filePath(c.expectedName));
            }
        }
    }

    // The list keeps the four most recent paths, newest first. Trace: after a, b, c, d, e the list
    // is e d c b and a is dropped; b again moves to the front, giving b e d c. The empty path is
    // ignored and sends no signal, so six adds send six signals.
    void recentFilesKeepFourAbsolutePathsInTheSettings() {
        QSettings().remove("RecentFiles");
        QtShell shell;
        QSignalSpy changed(&shell, &QtShell::recentFilesChanged);
        for (const char* path : {"/p/a.jpg", "/p/b.jpg", "/p/c.bmp", "/p/d.ft", "/p/e.jpg", "/p/b.jpg"}) {
            shell.AddToRecentFileList(path);
        }
        shell.AddToRecentFileList("");  // nothing to add
        const QStringList expected{"/p/b.jpg", "/p/e.jpg", "/p/d.ft", "/p/c.bmp"};
        QCOMPARE(shell.RecentFiles(), expected);
        QCOMPARE(changed.count(), 6);
        QCOMPARE(changed.last().first().toStringList(), expected);
        // A new shell reads the same list, so it was stored in the settings.
        QCOMPARE(QtShell().RecentFiles(), expected);  // kept for the next start

        shell.AddToRecentFileList("relative.bmp");
        // A relative name is stored resolved against the current directory.
        QCOMPARE(shell.RecentFiles().first(), QDir::current().absoluteFilePath("relative.bmp"));
        shell.RemoveFromRecentFileList("/p/e.jpg");
        QVERIFY(!shell.RecentFiles().contains("/p/e.jpg"));
        // After relative.bmp the list was relative, b, e, d; removing e leaves three.
        QCOMPARE(shell.RecentFiles().size(), 3);
    }

    // The chain runs from the main window through the MDI area's current subwindow to its widget
    // taken as a DocumentView, then that view's document.
    void theActiveDocumentIsFoundThroughTheCurrentChildWindow() {
        QtShell shell;
        const ScopedShell current(shell);
        QVERIFY(!shell.HasMainWindow());

        QMainWindow window;
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        shell.SetMainWindow(&window, area);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(shell.HasMainWindow());
        QVERIFY(!shell.HasActiveChildWindow());

        TestDocument first, second;
        auto* plain = area->addSubWindow(new QLabel("no view"));
        auto* withoutDocument = area->addSubWindow(new TestView(nullptr));
        auto* a = area->addSubWindow(new TestView(&first));
        auto* b = area->addSubWindow(new TestView(&second));
        auto* c = area->addSubWindow(new TestView(&first));
        for (QMdiSubWindow* child : area->subWindowList()) {
            child->show();
        }

        area->setActiveSubWindow(plain);
        // A subwindow that is not a DocumentView still counts as an active child, but not as a
        // view.
        QVERIFY(shell.HasActiveChildWindow());
        QVERIFY(!shell.HasActiveView());
        area->setActiveSubWindow(withoutDocument);
        QVERIFY(shell.HasActiveView());
        QVERIFY(shell.ActiveViewDocument() == nullptr);
        area->setActiveSubWindow(b);
        QVERIFY(shell.ActiveViewDocument() == &second);

        // Next in the order the windows were made, whatever order they were active in.
        area->setActiveSubWindow(c);
        area->setActiveSubWindow(a);
        // The next window is the next in creation order: a then b, then c, then past the end back
        // to plain.
        shell.ActivateNextChildWindow();
        QCOMPARE(area->currentSubWindow(), b);
        shell.ActivateNextChildWindow();
        shell.ActivateNextChildWindow();
        QCOMPARE(area->currentSubWindow(), plain);

        // The chain holds while a modal window has the focus, as a live dialog needs.
        area->setActiveSubWindow(a);
        // While the modal box holds the focus, the active document still comes from the MDI area's
        // current subwindow.
        QMessageBox box(&window);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QVERIFY(FindActiveDocument() == &first);
        box.close();

        // Only views whose document is first are updated: a and c once each, b never.
        first.UpdateAllViews();
        QCOMPARE(static_cast<TestView*>(a->widget())->updates, 1);
        QCOMPARE(static_cast<TestView*>(c->widget())->updates, 1);
        QCOMPARE(static_cast<TestView*>(b->widget())->updates, 0);
    }

    // FindActiveDocument names the first missing link in a message box and returns null. Without a
    // main window it names that; with a window but no child, the child.
    void aMissingLinkIsNamed() {
        QtShell shell;
        const ScopedShell current(shell);
        QString shown;
        shell.SetModalObserver([&](QDialog& box) {
            shown = qobject_cast<QMessageBox*>(&box)->text();
            QTimer::singleShot(0, &box, [&box] { box.close(); });
        });
        QVERIFY(FindActiveDocument() == nullptr);
        QCOMPARE(shown, QStringLiteral("Sorry Null, No Main Window "));
        QMainWindow window;
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        shell.SetMainWindow(&window, area);
        QVERIFY(FindActiveDocument() == nullptr);
        QCOMPARE(shown, QStringLiteral("Sorry Null, No Child Window "));
    }

    void theAboutBoxShowsThisVersionAndOkayEndsIt() {
        QtShell shell;
        const ScopedShell current(shell);
        QString versionText;
        shell.SetModalObserver([&](QDialog& dialog) {
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label->text().startsWith("Ondulix Application Version")) {
                    versionText = label->text();
                }
            }
            QTimer::singleShot(0, &dialog, [&dialog] {
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                // Return on the focused widget acts as OK, so DoModal must give IDOK.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
        });
        CAboutDlg about;
        QCOMPARE(about.DoModal(), IDOK);
        // The version comes from the build's ONDULIX_TEST_VERSION and must be followed by a line
        // break.
        QVERIFY2(versionText.startsWith(QStringLiteral("Ondulix Application Version " ONDULIX_TEST_VERSION "\n")),
                 qPrintable(versionText));
    }

    // Each compiled-in template opens a DialogWindow for its id, and Escape closes it.
    // ShowDialogPreview gives 0 then, and 2 for the id 4242, which no template uses.
    void everyDialogPreviewOpensItsWindowAndEscapeClosesIt() {
        QtShell shell;
        const ScopedShell current(shell);
        QVERIFY(!ProgramDialogTemplates().dialogs.empty());
        for (const DialogTemplate& dialogTemplate : ProgramDialogTemplates().dialogs) {
            int shown = 0;
            shell.SetModalObserver([&](QDialog& window) {
                shown = qobject_cast<DialogWindow*>(&window)->Template().id;
                QTimer::singleShot(0, &window, [&window] {
                    QVERIFY(QTest::qWaitForWindowActive(&window));
                    QTest::keyClick(&window, Qt::Key_Escape);
                });
            });
            QCOMPARE(ShowDialogPreview(dialogTemplate.id), 0);
            QCOMPARE(shown, dialogTemplate.id);
        }
        QCOMPARE(ShowDialogPreview(4242), 2);
    }

    void aDialogWithoutATemplateIsNotShown() {
        QtShell shell;
        struct NoTemplate : CDialog {
            NoTemplate() : CDialog(4242) {}
            void DoDataExchange(CDataExchange&) override {}
        } missing;
        // A dialog whose id has no template is not shown, so no observer is needed, and RunModal
        // returns -1.
        QCOMPARE(shell.RunModal(missing), -1);
    }
};

// QTEST_MAIN makes a QApplication, which the real windows and message boxes here need.
QTEST_MAIN(QtShellTest)
#include "QtShellTest.moc"
