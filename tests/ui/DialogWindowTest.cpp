// The renderer's contract with the dialogs' logic, on real widgets: which user
// actions become which notifications (and that the dialog's own changes send
// none), radio runs, lists, trackbars, Enter, Escape and the close box.
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include "ui/DialogWindow.h"
#include "ui/WidgetControlSet.h"

namespace {

// Every control kind and style the template file knows.
constexpr std::string_view kEveryControl = R"(
dialog 1 240 170 "Every control" modalframe caption sysmenu
control -   groupbox  4   4   232 40  "Frame"
control 10  static    8   14  60  8   "Label"
control 11  edit      8   26  60  13  "" autohscroll
control 12  edit      72  26  30  13  "" right
control 20  radio     110 14  40  10  "A" group
control 21  radio     110 28  40  10  "B"
control 22  radio     160 14  40  10  "C" group
control 23  radio     160 28  40  10  "D"
control 30  listbox   8   50  60  50  "" vscroll border notify
control 31  listbox   72  50  60  50  "" border
control 40  trackbar  8   106 120 20  "" autoticks both
control 41  trackbar  140 50  20  80  "" vertical autoticks both
control 50  button    180 50  50  30  "Two words here" multiline
control 1   defbutton 180 110 50  14  "OK"
control 2   button    180 130 50  14  "Cancel"
)";

using Event = std::pair<int, ControlEvent>;

// A dialog that records what it is told and otherwise does as a test says.
class RecordingDialog : public ModalDialog {
public:
    int TemplateId() const override { return 1; }
    bool Begin(ControlSet& controls) override {
        m_controls = &controls;
        return true;
    }
    void Notify(int id, ControlEvent event) override {
        events.push_back({id, event});
        if (id == IDCANCEL && event == ControlEvent::Clicked && endOnCancel) {
            m_controls->EndDialog(IDCANCEL);
        }
    }
    void Finish() override {
        m_controls = nullptr;
        ++finished;
    }

    std::vector<Event> events;
    bool endOnCancel = true;
    int finished = 0;

private:
    ControlSet* m_controls = nullptr;
};

class Fixture {
public:
    Fixture() : templates(ParseDialogTemplates(kEveryControl)), window(*templates.Find(1)), controls(window) {
        window.SetReceiver(&dialog);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        // What the window tells the dialog by itself once it shows.
        shownNotified = QTest::qWaitFor([this] { return dialog.events.size() >= 2; });
        initial = Take();
        // The focus starts on a button, so that no edit is left by the test's first click.
        window.Control(IDOK)->setFocus();
        Take();
    }
    template <typename Widget>
    Widget* At(int id) {
        return qobject_cast<Widget*>(window.Control(id));
    }
    // The events since the last call.
    std::vector<Event> Take() { return std::exchange(dialog.events, {}); }

    DialogTemplates templates;
    bool active = false;
    bool shownNotified = false;
    RecordingDialog dialog;
    std::vector<Event> initial;
    DialogWindow window;
    WidgetControlSet controls;
};

std::vector<Event> Events(std::initializer_list<Event> events) {
    return events;
}

void ClickLine(QListWidget* list, int row, bool twice = false) {
    const QPoint where = list->visualItemRect(list->item(row)).center();
    // A double click is a click and then the second press, as a mouse sends them.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    if (twice) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    }
}

// A click on a radio button's circle, where any style takes it.
void ClickRadio(QRadioButton* radio) {
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

}  // namespace

Q_DECLARE_METATYPE(Event)

namespace QTest {
template <>
char* toString(const std::vector<Event>& events) {
    QByteArray text;
    for (const auto& [id, event] : events) {
        text += QByteArray::number(id) + ':' + QByteArray::number(int(event)) + ' ';
    }
    return qstrdup(text.constData());
}
}  // namespace QTest

class DialogWindowTest : public QObject {
    Q_OBJECT

private slots:
    void editsNotifyTheUsersTypingOnly() {
        Fixture f;
        QVERIFY(f.active && f.shownNotified);
        QLineEdit* edit = f.At<QLineEdit>(11);
        f.controls.SetText(11, "set by the dialog");
        QCOMPARE(f.controls.GetText(11), std::string("set by the dialog"));
        QVERIFY(f.Take().empty());

        f.controls.SetTextLimit(11, 3);
        f.controls.SetText(11, "");
        edit->setFocus();
        QTest::keyClicks(edit, "abcdef");
        QCOMPARE(f.controls.GetText(11), std::string("abc"));
        QCOMPARE(f.Take(), std::vector<Event>(3, Event{11, ControlEvent::EditChanged}));

        // Leaving the edit inside the window tells the dialog; a message box coming up does not.
        QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Ok, &f.window);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.close();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QVERIFY(f.Take().empty());
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(f.Take(), Events({{11, ControlEvent::EditLostFocus}}));
    }

    void anEditWithoutAutoScrollTakesOnlyWhatItShows() {
        Fixture f;
        QVERIFY(f.active && f.shownNotified);
        QLineEdit* narrow = f.At<QLineEdit>(12);
        QCOMPARE(narrow->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        narrow->setFocus();
        QTest::keyClicks(narrow, QString(200, QLatin1Char('W')));
        QVERIFY(!narrow->text().isEmpty());
        QVERIFY(narrow->text().size() < 200);
        QVERIFY(narrow->fontMetrics().horizontalAdvance(narrow->text()) < narrow->width());
        QLineEdit* wide = f.At<QLineEdit>(11);
        wide->setFocus();
        QTest::keyClicks(wide, QString(200, QLatin1Char('W')));
        QCOMPARE(wide->text().size(), 200);
    }

    void radioRunsAreExclusiveApartAndMayHaveNoneChecked() {
        Fixture f;
        QVERIFY(f.active && f.shownNotified);
        ClickRadio(f.At<QRadioButton>(20));
        ClickRadio(f.At<QRadioButton>(22));
        QVERIFY(f.controls.IsChecked(20));  // another run
        QVERIFY(f.controls.IsChecked(22));
        ClickRadio(f.At<QRadioButton>(21));
        QVERIFY(!f.controls.IsChecked(20));
        QVERIFY(f.controls.IsChecked(21));
        QCOMPARE(f.Take(), Events({{20, ControlEvent::Clicked},
                                               {22, ControlEvent::Clicked},
                                               {21, ControlEvent::Clicked}}));

        f.controls.SetChecked(21, false);  // the dialog may leave a run empty
        QVERIFY(!f.controls.IsChecked(20) && !f.controls.IsChecked(21));
        f.controls.SetChecked(20, true);
        QVERIFY(f.controls.IsChecked(20));
        ClickRadio(f.At<QRadioButton>(21));  // and the run is exclusive again for the user
        QVERIFY(!f.controls.IsChecked(20) && f.controls.IsChecked(21));
        QVERIFY(f.Take().size() == 1);
    }

    void listsNotifyTheUsersSelectionsOnly() {
        Fixture f;
        QVERIFY(f.active && f.shownNotified);
        QListWidget* list = f.At<QListWidget>(30);
        for (const char* line : {"one", "two", "three"}) {
            f.controls.AddLine(30, line);
        }
        QCOMPARE(f.controls.AddLine(30, "four"), 3);
        f.controls.SetSelection(30, 2);
        QCOMPARE(f.controls.GetSelection(30), 2);
        f.controls.DeleteLine(30, 2);
        QCOMPARE(f.controls.GetSelection(30), -1);
        QCOMPARE(f.controls.GetLine(30, 2), std::string("four"));
        f.controls.DeleteLine(30, 7);  // out of range: nothing happens
        f.controls.SetSelection(30, 9);
        QCOMPARE(f.controls.GetLineCount(30), 3);
        QCOMPARE(f.controls.GetSelection(30), -1);
        QVERIFY(f.Take().empty());

        ClickLine(list, 1);
        QCOMPARE(f.controls.GetSelection(30), 1);
        QCOMPARE(f.Take(), Events({{30, ControlEvent::SelectionChanged}}));
        ClickLine(list, 0, true);
        QCOMPARE(f.controls.GetSelection(30), 0);
        const std::vector<Event> events = f.Take();
        QVERIFY(!events.empty());
        QCOMPARE(events.back(), (Event{30, ControlEvent::DoubleClicked}));

        // A list without the notify style tells nothing.
        f.controls.AddLine(31, "quiet");
        ClickLine(f.At<QListWidget>(31), 0, true);
        QCOMPARE(f.controls.GetSelection(31), 0);
        QVERIFY(f.Take().empty());
        f.controls.ClearLines(30);
        QCOMPARE(f.controls.GetLineCount(30), 0);
    }

    void trackbarsNotifyMovesAndTheirFirstPainting() {
        Fixture f;
        QVERIFY(f.active && f.shownNotified);
        // The first painting after the window shows counts as a move of each trackbar.
        QCOMPARE(f.initial, Events({{40, ControlEvent::SliderMoved}, {41, ControlEvent::SliderMoved}}));

        f.controls.SetSliderRange(40, -100, 100);
        f.controls.SetSliderTicks(40, 10);
        f.controls.SetSliderPosition(40, 250);
        QCOMPARE(f.controls.GetSliderPosition(40), 100);  // kept in range
        QCOMPARE(f.At<QSlider>(40)->tickInterval(), 10);
        QCOMPARE(f.At<QSlider>(40)->tickPosition(), QSlider::TicksBothSides);
        QVERIFY(f.Take().empty());
        f.At<QSlider>(40)->setFocus();
        QTest::keyClick(f.At<QSlider>(40), Qt::Key_Left);
        QCOMPARE(f.controls.GetSliderPosition(40), 99);
        QCOMPARE(f.Take(), Events({{40, ControlEvent::SliderMoved}}));

        // A vertical trackbar has its minimum at the top: Down moves the thumb down, to larger values.
        QSlider* vertical = f.At<QSlider>(41);
        f.controls.SetSliderRange(41, 0, 100);
        f.controls.SetSliderPosition(41, 0);
        vertical->setFocus();
        QTest::keyClick(vertical, Qt::Key_Down);
        QCOMPARE(f.controls.GetSliderPosition(41), 1);
        QVERIFY(vertical->invertedAppearance());
        QCOMPARE(f.Take(), Events({{41, ControlEvent::SliderMoved}}));
    }

    void enterPressesTheDefaultButtonAndEscapeAsksTheDialog() {
        Fixture f;
        QVERIFY(f.active && f.shownNotified);
        f.dialog.endOnCancel = false;
        f.window.FocusFirstControl();
        QCOMPARE(f.window.ControlId(QApplication::focusWidget()), 11);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.Take(), Events({{IDOK, ControlEvent::Clicked}}));

        f.controls.SetDefaultButton(50);
        QVERIFY(!f.At<QPushButton>(IDOK)->isDefault());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(f.Take(), Events({{50, ControlEvent::Clicked}}));

        // Escape and the close box become a click on Cancel; the window stays while the dialog says so.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        f.window.close();
        QCOMPARE(f.Take(), Events({{IDCANCEL, ControlEvent::Clicked}, {IDCANCEL, ControlEvent::Clicked}}));
        QVERIFY(f.window.isVisible());
    }

    void theModalRunEndsWithTheDialogsResult() {
        const DialogTemplates templates = ParseDialogTemplates(kEveryControl);
        for (const int closing : {int(Qt::Key_Escape), 0}) {
            DialogWindow window(*templates.Find(1));
            RecordingDialog dialog;
            const int result = window.RunModal(dialog, [&](QDialog& shown) {
                QTimer::singleShot(0, &shown, [&] {
                    QVERIFY(QTest::qWaitForWindowActive(&shown));
                    QCOMPARE(window.ControlId(QApplication::focusWidget()), 11);  // the first tab stop
                    if (closing != 0) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key(closing));
                    } else {
                        shown.close();
                    }
                });
            });
            QCOMPARE(result, IDCANCEL);
            QCOMPARE(dialog.finished, 1);
            QVERIFY(!window.isVisible());
        }
    }

    void unknownIdsAndOtherKindsReadEmpty() {
        Fixture f;
        QVERIFY(f.active && f.shownNotified);
        f.controls.SetText(999, "nowhere");
        f.controls.AddLine(11, "not a list");
        QCOMPARE(f.controls.GetText(999), std::string());
        QCOMPARE(f.controls.GetSelection(999), -1);
        QCOMPARE(f.controls.GetLineCount(11), 0);
        QCOMPARE(f.controls.GetSliderPosition(30), 0);
        QVERIFY(!f.controls.IsEnabled(999));
        // A multi-line button shows its text wrapped and reads as the template has it.
        QCOMPARE(f.controls.GetText(50), std::string("Two words here"));
        QVERIFY(f.At<QPushButton>(50)->text().contains(QLatin1Char('\n')));
        f.controls.Enable(11, false);
        QVERIFY(!f.controls.IsEnabled(11));
    }
};

QTEST_MAIN(DialogWindowTest)
#include "DialogWindowTest.moc"
