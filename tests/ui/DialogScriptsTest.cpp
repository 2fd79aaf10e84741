// One table of user scripts for the Fourier Operations, frequency, sizes and
// queue dialogs, each run twice: through the real widgets of the Qt layer
// (typed keys, mouse clicks, Enter, Escape, double clicks) and through the fake
// control set the unit tests use. Both runs must end with the same result,
// the same settings, the same messages and the same control states on the way.
#include <charconv>
#include <deque>
#include <memory>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "dialogs/FourierOpsDlg.h"
#include "dialogs/FrequencyDlg.h"
#include "dialogs/QueueDlg.h"
#include "dialogs/SizesDlg.h"
#include "support/ScriptedShell.h"
#include "ui/DialogWindow.h"
#include "ui/ProgramResources.h"
#include "ui/QtShell.h"
#include "ui/QtText.h"
#include "ui/WidgetControlSet.h"

namespace {

// --- Scripts ---------------------------------------------------------------

// One thing the user does in a dialog, or a look at its controls.
struct Step {
    // The kind decides which of the other fields a step uses. The builders below fill the unused
    // ones with the same defaults, so steps differ only in what they use.
    enum Kind { Type, Click, Enter, Escape, Select, DoubleClick, Look, LookAtFocus } kind;
    int id = 0;
    std::string text;   // Type: what is typed over the edit's text
    int line = -1;      // Select, DoubleClick
    std::vector<int> ids;  // Look: the controls looked at
};

// TypeIn replaces the edit's whole text rather than appending to it. On widgets this is done with
// select-all, Delete, then typing.
Step TypeIn(int id, std::string text) { return {Step::Type, id, std::move(text), -1, {}}; }
Step ClickOn(int id) { return {Step::Click, id, {}, -1, {}}; }
Step PressEnter() { return {Step::Enter, 0, {}, -1, {}}; }
Step PressEscape() { return {Step::Escape, 0, {}, -1, {}}; }
Step SelectLine(int id, int line) { return {Step::Select, id, {}, line, {}}; }
Step DoubleClickLine(int id, int line) { return {Step::DoubleClick, id, {}, line, {}}; }
Step LookAt(std::vector<int> ids) { return {Step::Look, 0, {}, -1, std::move(ids)}; }
Step LookAtFocus() { return {Step::LookAtFocus, 0, {}, -1, {}}; }

// The steps for one dialog window, in the order the windows open.
struct WindowScript {
    // Checked against the window that actually opens, so a script played in the wrong dialog
    // fails.
    int templateId;
    std::vector<Step> steps;
};

// What the run leaves behind: the dialog's result and settings, the messages
// shown and every look at the controls, one line each.
using Transcript = std::vector<std::string>;

// The state of some controls as the dialog's logic sees it, through the control set.
std::string Describe(const ControlSet& controls, const std::vector<int>& ids) {
    // Each control is written as its id, " disabled" when disabled, " checked" when checked, its
    // quoted text, and then every line with the selected one in brackets. For example, an enabled
    // edit 7 holding 5 gives "7 '5'; ". Both runs read through the ControlSet interface, so their
    // strings can be compared directly.
    std::string text;
    for (int id : ids) {
        text += std::to_string(id) + (controls.IsEnabled(id) ? "" : " disabled");
        if (controls.IsChecked(id)) {
            text += " checked";
        }
        text += " '" + controls.GetText(id) + "'";
        for (int i = 0; i < controls.GetLineCount(id); ++i) {
            // A selection outside 0..count-1 brackets no line.
            text += (i == controls.GetSelection(id) ? " [" : " ") + controls.GetLine(id, i) +
                    (i == controls.GetSelection(id) ? "]" : "");
        }
        text += "; ";
    }
    return "look: " + text;
}

std::string DescribeMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    // Buttons and icon are written as enum integers, so both shells must report them in the same
    // enums.
    return "message: " + std::string(text) + " (buttons " + std::to_string(int(buttons)) + ", icon " +
           std::to_string(int(icon)) + ")";
}

std::string Number(double value) {
    char buffer[32];
    // std::to_chars without a format writes the shortest text that reads back to the same double,
    // so 1 prints as "1" and 1000.5 as "1000.5". The 32-character buffer holds any double written
    // this way.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// --- The dialogs under test ------------------------------------------------

// A dialog shown with its caller's set-up; its outcome read as the caller would.
class Scenario {
public:
    virtual ~Scenario() = default;
    // Run shows the dialog as its caller would and returns the modal result. Outcome is read only
    // after Run.
    virtual int Run() = 0;
    virtual std::string Outcome() const = 0;
};

class OperationScenario : public Scenario {
public:
    explicit OperationScenario(OperationSettings settings) : m_settings(std::move(settings)) {}
    int Run() override {
        CFourierOpsDlg dialog;
        dialog.LoadOperation(m_settings);
        const int result = dialog.DoModal();
        // Settings are stored back only on IDOK. A cancelled run therefore reports the settings it
        // started with, as the Escape cases expect.
        if (result == IDOK) {
            dialog.StoreOperation(m_settings);
        }
        return result;
    }
    std::string Outcome() const override {
        // bTransformPresent is an input to the dialog and is not part of the outcome.
        return "operation " + std::to_string(m_settings.nOperation) + " R " + Number(m_settings.dParamR) + " R2 " +
               Number(m_settings.dParamR2) + " R3 " + Number(m_settings.dParamR3) + " E " +
               Number(m_settings.dParamE) + " A " + Number(m_settings.dAmplification);
    }

private:
    OperationSettings m_settings;
};

class FrequencyScenario : public Scenario {
public:
    int Run() override {
        CFrequencyDlg dialog;
        dialog.m_nFreqX = 1;
        // With this 128 by 64 limit, the table's messages expect -128..127 for X and -64..63 for
        // Y.
        dialog.m_sizeLimit = {128, 64};
        const int result = dialog.DoModal();
        // Values are read back whatever the result, so a cancelled run shows the preset X of 1
        // with Y untouched.
        m_x = dialog.m_nFreqX;
        m_y = dialog.m_nFreqY;
        return result;
    }
    std::string Outcome() const override { return "frequency " + std::to_string(m_x) + ", " + std::to_string(m_y); }

private:
    int m_x = 0;
    int m_y = 0;
};

class SizesScenario : public Scenario {
public:
    int Run() override {
        // The selection indexes this list, so 1 means the 480 by 640 line.
        const CSize candidates[] = {{640, 480}, {480, 640}, {320, 240}};
        CSizesDlg dialog(candidates);
        const int result = dialog.DoModal();
        m_selection = dialog.m_nSelection;
        return result;
    }
    std::string Outcome() const override { return "selection " + std::to_string(m_selection); }

private:
    // Starts at -2, a value no case expects, so a field the dialog never writes shows up as a
    // mismatch.
    int m_selection = -2;
};

// The scenario is its own QueueOwner. The dialog gets this and reaches the slots and the output
// format only through the two overrides below.
class QueueScenario : public Scenario, private QueueOwner {
public:
    explicit QueueScenario(std::vector<std::string> suffixes) {
        for (std::size_t i = 0; i < suffixes.size(); ++i) {
            // Suffixes fill the first slots in order. The remaining slots keep an empty suffix,
            // which Outcome shows as free.
            m_slots[i].strSuffix = suffixes[i];
        }
    }
    int Run() override {
        CQueueDlg dialog(this);
        return dialog.DoModal();
    }
    std::string Outcome() const override {
        std::string text = "format " + std::to_string(m_format) + ", slots";
        for (const OperationSettings& slot : m_slots) {
            // A free slot is written as "-" and a used one as suffix=operation, for example
            // "ab=4".
            text += " " + (slot.strSuffix.empty() ? "-" : slot.strSuffix + "=" + std::to_string(slot.nOperation));
        }
        return text;
    }

private:
    std::span<OperationSettings> QueueSlots() override { return m_slots; }
    void SetOutputFormat(int nFormat) override { m_format = nFormat; }

    std::array<OperationSettings, 10> m_slots;
    // Stays -1 unless the dialog reports a format, as in the cases that expect "format -1".
    int m_format = -1;
};

// R2, R3 and amplification are fixed so that outcome strings change only where a script changes
// them. bTransformPresent is set only for operation 4.
OperationSettings Operation(int operation, double paramR = 1, double paramE = 1) {
    OperationSettings settings;
    settings.nOperation = operation;
    settings.dParamR = paramR;
    settings.dParamR2 = 2;
    settings.dParamR3 = 3;
    settings.dParamE = paramE;
    settings.dAmplification = 0.5;
    settings.bTransformPresent = operation == 4;
    return settings;
}

// --- The table -------------------------------------------------------------

struct ScriptCase {
    const char* name;
    std::function<std::unique_ptr<Scenario>()> scenario;
    std::vector<WindowScript> windows;
    // Questions take these answers in order. A box with only an Ok button takes none.
    std::vector<MessageAnswer> answers;  // to the questions asked, in order
    int expectedResult;
    std::string expectedOutcome;
    // Compared with the message texts alone, stripped of the buttons and icon suffix.
    std::vector<std::string> expectedMessages;  // the texts alone
};

const std::vector<int> kParameterEdits = {IDC_PARAM_R, IDC_PARAM_R2, IDC_PARAM_R3, IDC_PARAM_E, IDC_AMPLIFICATION};

// Takes the list by value and returns it extended, so kParameterEdits itself is never changed.
std::vector<int> With(std::vector<int> ids, std::initializer_list<int> more) {
    ids.insert(ids.end(), more);
    return ids;
}

const std::vector<ScriptCase>& Cases() {
    // Built once as a function-local static, so the pointers handed to the data rows stay valid
    // for the whole run. Window scripts are listed in the order the windows open, and a later
    // script plays in a dialog opened by a step of an earlier one. For example, in the first case
    // 0.005 for E is refused with a range message and focus is looked at; then 0.01 is accepted
    // and stored as E 0.01.
    static const std::vector<ScriptCase> cases = {
        {"operations: 1/e parameter refused, then accepted",
         [] { return std::make_unique<OperationScenario>(Operation(4)); },
         {{IDD_FOURIER_OPS,
           {LookAt(With(kParameterEdits, {IDC_OP_E, IDC_PRESENT})), TypeIn(IDC_PARAM_E, "0.005"), PressEnter(),
            LookAtFocus(), TypeIn(IDC_PARAM_E, "0.01"), PressEnter()}}},
         {},
         IDOK,
         "operation 4 R 1 R2 2 R3 3 E 0.01 A 0.5",
         {"Please enter a number between 0.01 and 100000000."}},
        {"operations: a radio click moves the enabled edit, Escape keeps the record",
         [] { return std::make_unique<OperationScenario>(Operation(4)); },
         {{IDD_FOURIER_OPS,
           {ClickOn(IDC_OP_CONSTANT), LookAt(kParameterEdits), ClickOn(IDC_OP_AMPLIFICATION),
            TypeIn(IDC_AMPLIFICATION, "-3"), LookAt(kParameterEdits), PressEscape()}}},
         {},
         IDCANCEL,
         "operation 4 R 1 R2 2 R3 3 E 1 A 0.5",
         {}},
        {"operations: a disabled edit out of range stops Okay and radio clicks",
         [] { return std::make_unique<OperationScenario>(Operation(6, 1000.5)); },
         {{IDD_FOURIER_OPS,
           {TypeIn(IDC_AMPLIFICATION, "-3"), PressEnter(), ClickOn(IDC_OP_R),
            LookAt(kParameterEdits), TypeIn(IDC_AMPLIFICATION, "2"), LookAt(kParameterEdits), PressEscape()}}},
         {},
         IDCANCEL,
         "operation 6 R 1000.5 R2 2 R3 3 E 1 A 0.5",
         {"Please enter a number between 0 and 1000.", "Please enter a number between 0 and 1000."}},
        {"operations: no radio for one frequency, Okay stores -1",
         [] { return std::make_unique<OperationScenario>(Operation(7)); },
         {{IDD_FOURIER_OPS, {LookAt(With(kParameterEdits, {IDC_OP_FOURIER, IDC_OP_E})), PressEnter()}}},
         {},
         IDOK,
         "operation -1 R 1 R2 2 R3 3 E 1 A 0.5",
         {}},
        {"operations: text that is no number",
         [] { return std::make_unique<OperationScenario>(Operation(1)); },
         {{IDD_FOURIER_OPS,
           {TypeIn(IDC_PARAM_R, "abc"), PressEnter(), LookAtFocus(), TypeIn(IDC_PARAM_R, "12.5"), PressEnter()}}},
         {},
         IDOK,
         "operation 1 R 12.5 R2 2 R3 3 E 1 A 0.5",
         {"Please enter a number."}},
        {"frequency: one past the limit is refused",
         [] { return std::make_unique<FrequencyScenario>(); },
         {{IDD_FREQUENCY,
           {LookAt({IDC_FREQ_X, IDC_FREQ_Y}), TypeIn(IDC_FREQ_X, "128"), PressEnter(), TypeIn(IDC_FREQ_X, "-128"),
            TypeIn(IDC_FREQ_Y, "63"), PressEnter()}}},
         {},
         IDOK,
         "frequency -128, 63",
         {"Freq X must be between or equal to -128 and 127\nFreq Y must be between or equal to -64 and 63"}},
        {"frequency: not an integer, then Escape",
         [] { return std::make_unique<FrequencyScenario>(); },
         {{IDD_FREQUENCY, {TypeIn(IDC_FREQ_Y, "1.5"), PressEnter(), LookAtFocus(), PressEscape()}}},
         {},
         IDCANCEL,
         "frequency 1, 0",
         {"Please enter an integer."}},
        {"sizes: a double click chooses the line",
         [] { return std::make_unique<SizesScenario>(); },
         {{IDD_SIZES, {LookAt({IDC_SIZE_LIST}), DoubleClickLine(IDC_SIZE_LIST, 1)}}},
         {},
         IDOK,
         "selection 1",
         {}},
        {"sizes: a selected line and Enter",
         [] { return std::make_unique<SizesScenario>(); },
         {{IDD_SIZES, {SelectLine(IDC_SIZE_LIST, 2), LookAt({IDC_SIZE_LIST}), PressEnter()}}},
         {},
         IDOK,
         "selection 2",
         {}},
        {"sizes: Enter without a line, and Escape",
         [] { return std::make_unique<SizesScenario>(); },
         {{IDD_SIZES, {PressEnter()}}},
         {},
         IDOK,
         "selection -1",
         {}},
        {"sizes: Escape refuses",
         [] { return std::make_unique<SizesScenario>(); },
         {{IDD_SIZES, {SelectLine(IDC_SIZE_LIST, 0), PressEscape()}}},
         {},
         IDCANCEL,
         "selection -1",
         {}},
        {"queue: new, duplicate, modify by double click, delete, execute",
         [] { return std::make_unique<QueueScenario>(std::vector<std::string>{"ab"}); },
         {{IDD_QUEUE,
           {LookAt({IDC_QUEUE_NEW, IDC_QUEUE_MODIFY, IDC_QUEUE_DELETE, IDC_QUEUE_LIST, IDC_FORMAT_JPG}),
            TypeIn(IDC_QUEUE_SUFFIX, "xyz123"),
            LookAt({IDC_QUEUE_SUFFIX, IDC_QUEUE_NEW}),
            PressEnter(),
            LookAt({IDC_QUEUE_SUFFIX, IDC_QUEUE_LIST}),
            TypeIn(IDC_QUEUE_SUFFIX, "AB"),
            PressEnter(),
            ClickOn(IDC_FORMAT_BMP),
            DoubleClickLine(IDC_QUEUE_LIST, 0),
            LookAt({IDC_QUEUE_MODIFY, IDC_QUEUE_DELETE, IDC_QUEUE_LIST}),
            SelectLine(IDC_QUEUE_LIST, 1),
            ClickOn(IDC_QUEUE_DELETE),
            LookAt({IDC_QUEUE_MODIFY, IDC_QUEUE_DELETE, IDC_QUEUE_LIST}),
            ClickOn(IDC_QUEUE_EXECUTE)}},
          {IDD_FOURIER_OPS, {ClickOn(IDC_OP_R2), TypeIn(IDC_PARAM_R2, "4"), PressEnter()}},
          {IDD_FOURIER_OPS, {ClickOn(IDC_OP_E), TypeIn(IDC_PARAM_E, "20"), PressEnter()}}},
         {},
         ID_EXECUTE_TASKS,
         "format 1, slots ab=4 - - - - - - - - -",
         {"Sorry, string not unique."}},
        {"queue: three entries ask before executing; No keeps the dialog",
         [] { return std::make_unique<QueueScenario>(std::vector<std::string>{"a", "b", "c"}); },
         {{IDD_QUEUE, {ClickOn(IDC_QUEUE_EXECUTE), ClickOn(IDC_QUEUE_HELP), ClickOn(IDC_QUEUE_EXECUTE)}}},
         {MessageAnswer::No, MessageAnswer::Yes},
         ID_EXECUTE_TASKS,
         "format -1, slots a=0 b=0 c=0 - - - - - - -",
         {"You do realize this is a lenghty task. Continue ?",
          "With this dialog box you can make a queue of operations.\nThe results will be saved in bitmap files.\nThe "
          "filename under which each result is stored is: First part is the name \nof the original file, then the "
          "'suffix' is added and then the standard '.bmp' extention.",
          "You do realize this is a lenghty task. Continue ?"}},
        {"queue: Cancel in the operation dialog adds nothing",
         [] { return std::make_unique<QueueScenario>(std::vector<std::string>{}); },
         {{IDD_QUEUE, {TypeIn(IDC_QUEUE_SUFFIX, "q"), ClickOn(IDC_QUEUE_NEW), LookAt({IDC_QUEUE_SUFFIX, IDC_QUEUE_LIST}),
                       PressEscape()}},
          {IDD_FOURIER_OPS, {PressEscape()}}},
         {},
         IDCANCEL,
         "format -1, slots - - - - - - - - - -",
         {}},
    };
    return cases;
}

// --- Running a case through the fake control set ----------------------------

void PerformOnFake(FakeControlSet& c, const Step& step, Transcript& transcript) {
    // Each step maps onto the fake control set's own action, and looks read that same set.
    switch (step.kind) {
        case Step::Type: c.Type(step.id, step.text); break;
        case Step::Click: c.Click(step.id); break;
        case Step::Enter: c.PressEnter(); break;
        case Step::Escape: c.PressEscape(); break;
        case Step::Select: c.SelectLine(step.id, step.line); break;
        case Step::DoubleClick: c.DoubleClickLine(step.id, step.line); break;
        case Step::Look: transcript.push_back(Describe(c, step.ids)); break;
        case Step::LookAtFocus: transcript.push_back("focus " + std::to_string(c.Focus())); break;
    }
}

Transcript RunOnFake(const ScriptCase& script) {
    Transcript transcript;
    ScriptedShell shell;
    // All answers are queued before the dialog runs, ready for whichever question comes first.
    for (MessageAnswer answer : script.answers) {
        shell.Answer(answer);
    }
    for (const WindowScript& window : script.windows) {
        // One handler is registered per window, in opening order. Each captures its window script
        // by value, so the script outlives this loop iteration, and the transcript by reference.
        shell.AnswerDialog([&transcript, window](ModalDialog& dialog, FakeControlSet& controls) {
            EXPECT_EQ(dialog.TemplateId(), window.templateId);
            for (const Step& step : window.steps) {
                PerformOnFake(controls, step, transcript);
            }
        });
    }
    auto scenario = script.scenario();
    // The result goes in front once Run returns, after the looks were appended during it. The
    // outcome and then the messages follow. RunOnWidgets builds the same order, so the two
    // transcripts compare whole.
    transcript.insert(transcript.begin(), "result " + std::to_string(scenario->Run()));
    transcript.push_back(scenario->Outcome());
    for (const ScriptedShell::Message& message : shell.Messages()) {
        transcript.push_back(DescribeMessage(message.text, message.buttons, message.icon));
    }
    return transcript;
}

// --- Running a case through real widgets ------------------------------------

MessageButtons ButtonsOf(const QMessageBox& box) {
    const auto buttons = box.standardButtons();
    // Any set with Yes is a question, and Cancel chooses between YesNo and YesNoCancel. Without
    // Yes, Cancel chooses between OkCancel and Ok.
    if (buttons & QMessageBox::Yes) {
        return buttons & QMessageBox::Cancel ? MessageButtons::YesNoCancel : MessageButtons::YesNo;
    }
    return buttons & QMessageBox::Cancel ? MessageButtons::OkCancel : MessageButtons::Ok;
}

MessageIcon IconOf(const QMessageBox& box) {
    switch (box.icon()) {
        case QMessageBox::Information: return MessageIcon::Information;
        case QMessageBox::Warning: return MessageIcon::Exclamation;
        case QMessageBox::Question: return MessageIcon::Question;
        case QMessageBox::Critical: return MessageIcon::Stop;
        // No icon, and any icon not listed, maps to MessageIcon::None.
        default: return MessageIcon::None;
    }
}

// Where a key goes: the window's focus widget, or the window itself.
QWidget* KeyTarget(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    // The focus widget is used only if it belongs to this window, so a key never lands in another
    // top-level window.
    return focus != nullptr && focus->window() == window ? focus : window;
}

void ClickLineOf(QListWidget* list, int line, bool twice) {
    QListWidgetItem* item = list->item(line);
    QVERIFY(item != nullptr);
    // Scrolling first keeps the item's rectangle in view, so the centre point really hits the
    // item.
    list->scrollToItem(item);
    const QPoint where = list->visualItemRect(item).center();
    // A double click is a click and then the second press, as a mouse sends them.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    if (twice) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    }
}

void PerformOnWidgets(DialogWindow& window, const Step& step, Transcript& transcript, const ControlSet& controls) {
    // Looked up for every step, though Enter, Escape and the looks do not use it.
    QWidget* control = window.Control(step.id);
    switch (step.kind) {
        case Step::Type: {
            auto* edit = qobject_cast<QLineEdit*>(control);
            QVERIFY(edit != nullptr && edit->isEnabled());
            // The edit is focused with a tab reason before its text is cleared. keyClicks then
            // sends each character as a key event, as a user's typing would.
            edit->setFocus(Qt::TabFocusReason);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, FromUtf8(step.text));
            break;
        }
        case Step::Click:
            QVERIFY(control != nullptr && control->isEnabled());
            if (qobject_cast<QRadioButton*>(control) != nullptr) {
                // A radio button is clicked near its left edge at mid-height rather than at its
                // centre.
                QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
            } else {
                QTest::mouseClick(control, Qt::LeftButton);
            }
            break;
        // Enter and Escape go where a user's key would, so the dialog handles them through its own
        // key handling.
        case Step::Enter: QTest::keyClick(KeyTarget(&window), Qt::Key_Return); break;
        case Step::Escape: QTest::keyClick(KeyTarget(&window), Qt::Key_Escape); break;
        case Step::Select:
        case Step::DoubleClick:
            QVERIFY(control != nullptr && control->isEnabled());
            ClickLineOf(qobject_cast<QListWidget*>(control), step.line, step.kind == Step::DoubleClick);
            break;
        case Step::Look: transcript.push_back(Describe(controls, step.ids)); break;
        case Step::LookAtFocus:
            // The focused widget is reported by control id, the same number the fake set's Focus
            // gives.
            transcript.push_back("focus " + std::to_string(window.ControlId(window.focusWidget())));
            break;
    }
}

// Plays the scripts in the windows as they open, each step from the event
// loop of the window it belongs to, so a step may open another window.
class WidgetPlayer {
public:
    // Scripts and answers are copied into queues that are used front first. The transcript belongs
    // to RunOnWidgets.
    WidgetPlayer(const ScriptCase& script, Transcript& transcript)
        : m_windows(script.windows.begin(), script.windows.end()),
          m_answers(script.answers.begin(), script.answers.end()),
          m_transcript(transcript) {}

    void OnModal(QDialog& shown) {
        // Called for each modal dialog as it is shown. Message boxes are answered, dialog windows
        // are played, and any other kind fails the test.
        if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
            Answer(*box);
        } else if (auto* window = qobject_cast<DialogWindow*>(&shown)) {
            Play(*window);
        } else {
            QFAIL("an unexpected kind of modal window");
        }
    }

    // Messages are kept apart from the transcript and appended after the outcome, matching the
    // fake run's order.
    std::vector<std::string> messages;

private:
    void Answer(QMessageBox& box) {
        // The message is recorded before it is answered. Only boxes offering more than Ok take a
        // scripted answer.
        messages.push_back(DescribeMessage(ToUtf8(box.text()), ButtonsOf(box), IconOf(box)));
        MessageAnswer answer = MessageAnswer::Ok;
        if (ButtonsOf(box) != MessageButtons::Ok) {
            QVERIFY2(!m_answers.empty(), "a question nobody scripted");
            answer = m_answers.front();
            m_answers.pop_front();
        }
        // The answer is deferred to a timer parented to the box, so it runs inside the box's own
        // event loop once the box is active.
        QTimer::singleShot(0, &box, [&box, answer] {
            QVERIFY(QTest::qWaitForWindowActive(&box));
            if (answer == MessageAnswer::Ok) {
                QTest::keyClick(KeyTarget(&box), Qt::Key_Return);  // Enter takes the only button
                return;
            }
            const auto button = answer == MessageAnswer::Yes ? QMessageBox::Yes
                                : answer == MessageAnswer::No ? QMessageBox::No
                                                              : QMessageBox::Cancel;
            // Yes, No and Cancel are pressed as buttons rather than keys, so the answer does not
            // depend on which button is the default.
            box.button(button)->click();
        });
    }

    void Play(DialogWindow& window) {
        if (m_windows.empty()) {
            // An unscripted dialog is closed on the next event, so the test does not hang in its
            // loop, and is then reported.
            QTimer::singleShot(0, &window, [&window] { window.EndWith(IDCANCEL); });
            QFAIL("a dialog nobody scripted");
        }
        // The script is copied into shared ownership because the queue drops it next, while the
        // whole chain of step timers still reads it.
        auto script = std::make_shared<WindowScript>(m_windows.front());
        m_windows.pop_front();
        QCOMPARE(window.Template().id, script->templateId);
        // Looks read the window's controls as the dialog does.
        auto controls = std::make_shared<WidgetControlSet>(window);
        Next(&window, script, controls, 0);
    }

    void Next(QPointer<DialogWindow> window, std::shared_ptr<WindowScript> script,
              std::shared_ptr<WidgetControlSet> controls, std::size_t index) {
        // Each step runs from its own timer event, with the window as the timer's context, so a
        // window already gone cancels the pending steps. A step that opens another modal dialog
        // blocks here until that dialog closes.
        QTimer::singleShot(0, window, [=, this] {
            if (index == script->steps.size()) {
                // After the last step the dialog must be closed. If it is still visible, it is
                // ended with Cancel and the case fails.
                if (window->isVisible()) {
                    window->EndWith(IDCANCEL);
                    QFAIL("the script left the dialog open");
                }
                return;
            }
            if (index == 0) {
                QVERIFY(QTest::qWaitForWindowActive(window));  // the user starts once the window is up
            }
            PerformOnWidgets(*window, script->steps[index], m_transcript, *controls);
            // The QPointer turns null if the window is deleted. Steps continue only while the
            // window is up; otherwise the step just run must have been the last.
            if (window != nullptr && window->isVisible()) {
                Next(window, script, controls, index + 1);
            } else {
                QVERIFY2(index + 1 == script->steps.size(), "the dialog closed before its script ended");
            }
        });
    }

    std::deque<WindowScript> m_windows;
    std::deque<MessageAnswer> m_answers;
    Transcript& m_transcript;
};

Transcript RunOnWidgets(const ScriptCase& script) {
    Transcript transcript;
    QtShell shell;
    // The Qt shell is made the current one for this scope, so the dialogs show real widgets and
    // report each modal to the player.
    const ScopedShell current(shell);
    WidgetPlayer player(script, transcript);
    shell.SetModalObserver([&](QDialog& shown) { player.OnModal(shown); });
    auto scenario = script.scenario();
    // Run blocks in the dialogs' event loops while the player drives them through timers.
    transcript.insert(transcript.begin(), "result " + std::to_string(scenario->Run()));
    transcript.push_back(scenario->Outcome());
    transcript.insert(transcript.end(), player.messages.begin(), player.messages.end());
    return transcript;
}

// GoogleTest failures of the fake control set (a disabled control used, a
// dialog left open) become failures of this Qt Test.
class FailureCollector : public testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (result.failed()) {
            // Only failed parts are kept, as their summary text.
            failures.push_back(result.summary());
        }
    }
    // Inline and static, so the listener that GoogleTest owns and the test slot share one list.
    static inline std::vector<std::string> failures;
};

}  // namespace

// Registered so that QFETCH can carry a pointer to a case through the data rows.
Q_DECLARE_METATYPE(const ScriptCase*)

namespace QTest {
template <>
char* toString(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n    " + line;
    }
    return qstrdup(text.c_str());
}
}  // namespace QTest

class DialogScriptsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Set before any dialog is built, for both runs.
        SetApplicationIdentity();
        // GoogleTest owns its listeners.
        testing::UnitTest::GetInstance()->listeners().Append(new FailureCollector);
    }

    void sameEndThroughWidgetsAndFakeControls_data() {
        QTest::addColumn<const ScriptCase*>("script");
        for (const ScriptCase& script : Cases()) {
            // The row holds a pointer into the static case list rather than a copy of the case.
            QTest::newRow(script.name) << &script;
        }
    }

    void sameEndThroughWidgetsAndFakeControls() {
        QFETCH(const ScriptCase*, script);
        // The list is static, so failures from an earlier row are cleared first.
        FailureCollector::failures.clear();
        const Transcript fake = RunOnFake(*script);
        // The fake run goes first, and its failures stop the row before any widget is touched.
        for (const std::string& failure : FailureCollector::failures) {
            QFAIL(("fake controls: " + failure).c_str());
        }
        const Transcript real = RunOnWidgets(*script);
        // The two transcripts must match line for line, looks included.
        QCOMPARE(real, fake);

        // The result line is always first because both runs insert it at the front.
        QCOMPARE(real.front(), "result " + std::to_string(script->expectedResult));
        QVERIFY(std::find(real.begin(), real.end(), script->expectedOutcome) != real.end());
        std::vector<std::string> texts;
        for (const std::string& line : real) {
            if (line.starts_with("message: ")) {
                // The text starts after the 9 characters of "message: " and ends at the last "
                // (buttons", so only the appended suffix is cut. For example, "message: Please
                // enter a number. (buttons …)" gives "Please enter a number.".
                texts.push_back(line.substr(9, line.rfind(" (buttons") - 9));
            }
        }
        QCOMPARE(texts, script->expectedMessages);
    }
};

QTEST_MAIN(DialogScriptsTest)
#include "DialogScriptsTest.moc"
