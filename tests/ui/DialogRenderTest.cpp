// Every dialog template rendered by the Qt layer: each control present as the
// right widget, where its dialog units say, in the template's tab order.
#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include "ui/DialogWindow.h"
#include "ui/ProgramResources.h"

namespace {

// The widget class each control kind becomes.
const char* ExpectedClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox: return "QGroupBox";
        case ControlKind::Static: return "QLabel";
        case ControlKind::Edit: return "QLineEdit";
        case ControlKind::RadioButton: return "QRadioButton";
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: return "QPushButton";
        case ControlKind::ListBox: return "QListWidget";
        case ControlKind::Trackbar: return "QSlider";
        case ControlKind::Icon: return "QLabel";
    }
    return "";
}

// Dialog units to pixels, worked out here from the font alone.
QRect ExpectedPixels(const QFont& font, const ControlTemplate& c) {
    // The width here stays a double so that the 52-letter average is rounded only once, at the
    // next line.
    const QFontMetrics metrics(font);
    // Average character width is the advance of all 52 letters divided by 52. For example, a
    // 312-pixel string gives 6.0.
    const double across = metrics.horizontalAdvance(QStringLiteral(
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    // Adding 0.5 and truncating rounds the positive average to the nearest pixel, so 5.6 becomes
    // 6.
    const int baseX = static_cast<int>(across + 0.5);
    const int baseY = metrics.height();
    // A horizontal dialog unit is a quarter of baseX and a vertical one an eighth of baseY. With
    // baseX 6, 10 units give floor(15 + 0.5) = 15 pixels. With baseY 16, 5 units give 10 pixels.
    auto x = [&](int units) { return static_cast<int>(std::floor(units * baseX / 4.0 + 0.5)); };
    auto y = [&](int units) { return static_cast<int>(std::floor(units * baseY / 8.0 + 0.5)); };
    // Both corners come from converted edge positions, not from a converted width, so controls
    // that touch in dialog units also touch in pixels. The -1 is there because QRect's right and
    // bottom are inclusive. For example, x 10, cx 20, baseX 6 gives left 15, right x(30) - 1 = 44
    // and width 30.
    return QRect(QPoint(x(c.x), y(c.y)), QPoint(x(c.x + c.cx) - 1, y(c.y + c.cy) - 1));
}

// Where a control goes: its dialog units, except that a one-line label, a
// label broken into lines by the design or a radio button whose text needs more
// room is widened (to the left when right-aligned).
QRect ExpectedGeometry(const QFont& font, const ControlTemplate& c, const QWidget& widget) {
    QRect box = ExpectedPixels(font, c);
    const bool broken = c.text.find('\n') != std::string::npos;
    // A box less than two font lines high can hold only one line of label text.
    const bool oneLine = box.height() < 2 * QFontMetrics(font).height();
    // Every other kind, and a static label tall enough for wrapped text with no explicit break,
    // keeps its exact dialog-unit box.
    if (c.kind != ControlKind::RadioButton && !(c.kind == ControlKind::Static && (broken || oneLine))) {
        return box;
    }
    // The box only grows to the widget's size hint and never shrinks. For a right-aligned control,
    // box 15..44 with a hint of 40 gets left 44 + 1 - 40 = 5, so the right edge stays put.
    if (widget.sizeHint().width() > box.width()) {
        if (c.HasStyle("right")) {
            box.setLeft(box.right() + 1 - widget.sizeHint().width());
        } else {
            // setWidth keeps the left edge and moves the right one outward.
            box.setWidth(widget.sizeHint().width());
        }
    }
    return box;
}

}  // namespace

class DialogRenderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetApplicationIdentity();
        // The screenshot directory is created once, before any row runs, so every grab at the end
        // has somewhere to be saved.
        QVERIFY(QDir().mkpath(QStringLiteral(ONDULIX_SCREENSHOT_DIR)));
    }

    void everyTemplateRenders_data() {
        QTest::addColumn<int>("templateId");
        const DialogTemplates& templates = ProgramDialogTemplates();
        // An empty template list fails here rather than passing with no rows at all.
        QVERIFY2(!templates.dialogs.empty(), "no compiled-in dialog templates");
        for (const DialogTemplate& dialog : templates.dialogs) {
            // Each row is named by its template id, so a failure points at one dialog.
            QTest::newRow(QByteArray::number(dialog.id).constData()) << dialog.id;
        }
    }

    void everyTemplateRenders() {
        QFETCH(int, templateId);
        // Row ids come from this same template list, so Find is given only ids that it holds.
        const DialogTemplate& dialogTemplate = *ProgramDialogTemplates().Find(templateId);
        DialogWindow window(dialogTemplate);
        window.show();
        // Geometry and the later grab are read only after the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.windowTitle(), QString::fromStdString(dialogTemplate.caption));
        // This pseudo-control covers the whole template, so the dialog's size goes through the
        // same unit conversion and rounding as its controls.
        const ControlTemplate whole{kNoControlId, ControlKind::Static, 0, 0, dialogTemplate.cx, dialogTemplate.cy, {}, {}};
        // The window is as the template says, wider only where a widened control needs it.
        const QSize designed = ExpectedPixels(window.font(), whole).size();
        QCOMPARE(window.height(), designed.height());
        QVERIFY(window.width() >= designed.width());
        bool widened = false;
        for (const ControlTemplate& control : dialogTemplate.controls) {
            // The pointer difference is the control's index in the template. This lookup expects
            // one direct child widget per template control, in template order. The window counts
            // as widened if any child is wider than its own dialog-unit box.
            widened = widened || window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)
                                         .at(&control - dialogTemplate.controls.data())
                                         ->width() > ExpectedPixels(window.font(), control).width();
        }
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Widening may make the window wider, but no control may end up outside it.
            QVERIFY2(child->geometry().right() < window.width(), "a control reaches past the window's edge");
        }
        if (!widened) {
            // Only a window with no widened control must match the designed width exactly.
            QCOMPARE(window.width(), designed.width());
        }

        QList<QWidget*> tabOrder;
        for (const ControlTemplate& control : dialogTemplate.controls) {
            if (control.id == kNoControlId) {
                // Controls without an id cannot be looked up by id, so they are checked only
                // through the child scan above.
                continue;
            }
            QWidget* widget = window.Control(control.id);
            QVERIFY2(widget != nullptr, qPrintable(QStringLiteral("control %1 missing").arg(control.id)));
            QCOMPARE(widget->metaObject()->className(), ExpectedClass(control.kind));
            // The expected rectangle depends on the widget's own size hint, so it is worked out
            // per widget.
            QCOMPARE(widget->geometry(), ExpectedGeometry(window.font(), control, *widget));
            QCOMPARE(window.ControlId(widget), control.id);
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                // Only a DefPushButton template becomes the default button.
                QCOMPARE(button->isDefault(), control.kind == ControlKind::DefPushButton);
            }
            if (auto* slider = qobject_cast<QSlider*>(widget)) {
                QCOMPARE(slider->orientation(), control.HasStyle("vertical") ? Qt::Vertical : Qt::Horizontal);
            }
            if (control.kind == ControlKind::RadioButton) {
                // Exactly the run the template gives, and no other button.
                QList<int> expected;
                for (int peer : dialogTemplate.RadioGroup(control.id)) {
                    expected << peer;
                }
                QList<int> actual;
                for (QAbstractButton* peer : window.RadioGroupOf(control.id)->buttons()) {
                    actual << window.ControlId(peer);
                }
                // Membership and order of the window's button group must both equal the run that
                // the template gives.
                QCOMPARE(actual, expected);
            }
            if (widget->focusPolicy() != Qt::NoFocus) {
                tabOrder << widget;
            }
        }
        // Tab moves through the controls in template order.
        for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i) {
            // From each focusable control, this walks the focus chain past widgets that take no
            // focus or have no control id. The first one reached must be the next focusable
            // control in the template.
            QWidget* next = tabOrder[i]->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus || window.ControlId(next) == kNoControlId) {
                next = next->nextInFocusChain();
            }
            QCOMPARE(window.ControlId(next), window.ControlId(tabOrder[i + 1]));
        }

        const QString file = QStringLiteral(ONDULIX_SCREENSHOT_DIR "/dialog-%1.png").arg(templateId);
        // The file name carries the template id, and a failed save reports the path.
        QVERIFY2(window.grab().save(file), qPrintable(file));
    }
};

QTEST_MAIN(DialogRenderTest)
#include "DialogRenderTest.moc"
