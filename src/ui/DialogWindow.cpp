#include "ui/DialogWindow.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QValidator>

#include "ui/ProgramResources.h"
#include "ui/QtText.h"
#include "ui/WidgetControlSet.h"

namespace {

// Room in dialog units a widened control keeps from the window's right edge.
constexpr int kWidenedMarginUnits = 5;

// The widget property that holds a control's id.
constexpr char kControlIdProperty[] = "ondulixControlId";

// A single-line edit without automatic scrolling takes no more text than it can show.
class FitsWidthValidator : public QValidator {
public:
    explicit FitsWidthValidator(QLineEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int&) const override {
        // The frame and the text margins take a few pixels on each side.
        const int room = m_edit->contentsRect().width() - 8;
        return m_edit->fontMetrics().horizontalAdvance(input) <= room ? Acceptable : Invalid;
    }

private:
    QLineEdit* m_edit;
};

// Breaks a button's text into lines that fit `width` pixels, at spaces.
QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QString wrapped;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            wrapped += line + QLatin1Char('\n');
            line = word;
        } else {
            line = candidate;
        }
    }
    return wrapped + line;
}

Qt::Alignment HorizontalAlignment(const ControlTemplate& control) {
    if (control.HasStyle("right")) {
        return Qt::AlignRight;
    }
    return control.HasStyle("center") ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

DialogWindow::DialogWindow(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate), m_units(BaseUnitsOf(font())) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (std::ranges::find(m_template.styles, "sysmenu") != m_template.styles.end()) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(FromUtf8(m_template.caption));
    setFixedSize(m_units.Across(m_template.cx), m_units.Down(m_template.cy));

    QWidget* previous = nullptr;
    int neededWidth = width();
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = MakeControl(control);
        const QRect designed = m_units.ToPixels(control.x, control.y, control.cx, control.cy);
        widget->setGeometry(FittedGeometry(widget, control));
        if (widget->width() > designed.width()) {
            // The window grows where a widened control would come near its edge.
            const int margin = std::min(std::max(designed.left(), 0), m_units.Across(kWidenedMarginUnits));
            neededWidth = std::max(neededWidth, widget->geometry().right() + 1 + margin);
        }
        widget->setProperty(kControlIdProperty, control.id);
        if (control.id != kNoControlId) {
            m_controls[control.id] = widget;
        }
        // Widgets are made in template order, so that is the tab order; said again for clarity.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) {
                setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
    if (neededWidth > width()) {
        setFixedWidth(neededWidth);
    }
}

QRect DialogWindow::FittedGeometry(QWidget* widget, const ControlTemplate& control) const {
    QRect box = m_units.ToPixels(control.x, control.y, control.cx, control.cy);
    // A label or radio button whose text this font makes wider than the
    // design's font did grows to show it (a right-aligned one keeps its right
    // edge): one-line texts, and texts the design broke into lines itself.
    auto* label = qobject_cast<QLabel*>(widget);
    if (control.kind != ControlKind::RadioButton && (label == nullptr || control.kind != ControlKind::Static)) {
        return box;
    }
    const bool brokenByDesign = control.text.find('\n') != std::string::npos;
    const bool oneLine = box.height() < 2 * widget->fontMetrics().height();
    if (label != nullptr) {
        if (!brokenByDesign && !oneLine) {
            return box;  // a paragraph: wraps at its width
        }
        label->setWordWrap(false);
    }
    const int needed = widget->sizeHint().width();
    if (needed > box.width()) {
        if (control.HasStyle("right")) {
            box.setLeft(box.right() + 1 - needed);
        } else {
            box.setWidth(needed);
        }
    }
    return box;
}

QWidget* DialogWindow::MakeControl(const ControlTemplate& control) {
    if (control.kind != ControlKind::RadioButton) {
        m_currentRun = nullptr;  // a run of radio buttons ends at any other control
    }
    switch (control.kind) {
        case ControlKind::GroupBox: return new QGroupBox(FromUtf8(control.text), this);
        case ControlKind::Static: return MakeStatic(control);
        case ControlKind::Edit: return MakeEdit(control);
        case ControlKind::RadioButton: return MakeRadio(control);
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: return MakeButton(control);
        case ControlKind::ListBox: return MakeListBox(control);
        case ControlKind::Trackbar: return MakeTrackbar(control);
        case ControlKind::Icon: return MakeIcon(control);
    }
    return new QWidget(this);
}

QWidget* DialogWindow::MakeStatic(const ControlTemplate& control) {
    auto* label = new QLabel(FromUtf8(control.text), this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(HorizontalAlignment(control) | Qt::AlignTop);
    return label;
}

QWidget* DialogWindow::MakeEdit(const ControlTemplate& control) {
    auto* edit = new QLineEdit(this);
    edit->setAlignment(HorizontalAlignment(control) | Qt::AlignVCenter);
    if (!control.HasStyle("autohscroll")) {
        edit->setValidator(new FitsWidthValidator(edit));
    }
    const int id = control.id;
    // textEdited comes from the user's typing only, never from text the dialog set.
    connect(edit, &QLineEdit::textEdited, this, [this, id] { Notify(id, ControlEvent::EditChanged); });
    edit->installEventFilter(this);
    return edit;
}

QWidget* DialogWindow::MakeRadio(const ControlTemplate& control) {
    auto* radio = new QRadioButton(FromUtf8(control.text), this);
    if (m_currentRun == nullptr || control.HasStyle("group")) {
        m_currentRun = new QButtonGroup(this);
    }
    radio->setAutoExclusive(false);  // the run's group does it, not the common parent
    m_currentRun->addButton(radio);
    if (control.id != kNoControlId) {
        m_radioGroups[control.id] = m_currentRun;
    }
    const int id = control.id;
    connect(radio, &QAbstractButton::clicked, this, [this, id] { Notify(id, ControlEvent::Clicked); });
    return radio;
}

QWidget* DialogWindow::MakeButton(const ControlTemplate& control) {
    auto* button = new QPushButton(this);
    const QString text = FromUtf8(control.text);
    button->setProperty("ondulixText", text);
    if (control.HasStyle("multiline")) {
        const int room = m_units.Across(control.cx) - 2 * m_units.x;
        button->setText(WrapToWidth(text, button->fontMetrics(), room));
    } else {
        button->setText(text);
    }
    button->setDefault(control.kind == ControlKind::DefPushButton);
    const int id = control.id;
    connect(button, &QAbstractButton::clicked, this, [this, id] { Notify(id, ControlEvent::Clicked); });
    return button;
}

QWidget* DialogWindow::MakeListBox(const ControlTemplate& control) {
    auto* list = new QListWidget(this);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(control.HasStyle("vscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!control.HasStyle("border")) {
        list->setFrameShape(QFrame::NoFrame);
    }
    list->setSortingEnabled(false);
    if (control.HasStyle("notify")) {
        const int id = control.id;
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, id] { Notify(id, ControlEvent::SelectionChanged); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { Notify(id, ControlEvent::DoubleClicked); });
    }
    return list;
}

QWidget* DialogWindow::MakeTrackbar(const ControlTemplate& control) {
    const bool vertical = control.HasStyle("vertical");
    auto* slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, this);
    slider->setRange(0, 100);
    slider->setPageStep(20);
    if (vertical) {
        // The minimum at the top, and the keys move the thumb the way its arrow points.
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
    }
    if (!control.HasStyle("autoticks")) {
        slider->setTickPosition(QSlider::NoTicks);
    } else if (control.HasStyle("both")) {
        slider->setTickPosition(QSlider::TicksBothSides);
    } else {
        const bool before = control.HasStyle("top") || control.HasStyle("left");
        slider->setTickPosition(before ? QSlider::TicksAbove : QSlider::TicksBelow);
    }
    slider->setTickInterval(1);
    const int id = control.id;
    // The control set blocks this signal while the dialog moves the thumb itself.
    connect(slider, &QAbstractSlider::valueChanged, this, [this, id] { Notify(id, ControlEvent::SliderMoved); });
    return slider;
}

QWidget* DialogWindow::MakeIcon(const ControlTemplate& control) {
    auto* label = new QLabel(this);
    const QRect box = m_units.ToPixels(control.x, control.y, control.cx, control.cy);
    label->setPixmap(ResourceIcon(FromUtf8(control.text)).pixmap(box.size()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* DialogWindow::Control(int id) const {
    const auto it = m_controls.find(id);
    return it != m_controls.end() ? it->second : nullptr;
}

int DialogWindow::ControlId(const QWidget* widget) const {
    for (; widget != nullptr && widget != this; widget = widget->parentWidget()) {
        const QVariant id = widget->property(kControlIdProperty);
        if (id.isValid()) {
            return id.toInt();
        }
    }
    return kNoControlId;
}

QButtonGroup* DialogWindow::RadioGroupOf(int id) const {
    const auto it = m_radioGroups.find(id);
    return it != m_radioGroups.end() ? it->second : nullptr;
}

void DialogWindow::Notify(int id, ControlEvent event) {
    if (m_receiver != nullptr && !m_ended && id != kNoControlId) {
        m_receiver->Notify(id, event);
    }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the window counts: another window
        // coming to the front (a message box) leaves the edit its focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            Notify(ControlId(qobject_cast<QWidget*>(watched)), ControlEvent::EditLostFocus);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::reject() {
    if (m_receiver != nullptr) {
        Notify(IDCANCEL, ControlEvent::Clicked);
    } else {
        QDialog::reject();
    }
}

void DialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // A trackbar's first painting counts as a move, as the dialogs expect.
        QTimer::singleShot(0, this, &DialogWindow::NotifyTrackbarsPainted);
    }
}

void DialogWindow::NotifyTrackbarsPainted() {
    for (const ControlTemplate& control : m_template.controls) {
        if (control.kind == ControlKind::Trackbar) {
            Notify(control.id, ControlEvent::SliderMoved);
        }
    }
}

void DialogWindow::FocusFirstControl() {
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = Control(control.id);
        if (widget != nullptr && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus) {
            if (auto* radio = qobject_cast<QRadioButton*>(widget); radio != nullptr) {
                // Into a run of radio buttons through its checked one, as Tab would.
                if (QAbstractButton* checked = RadioGroupOf(control.id)->checkedButton(); checked != nullptr) {
                    widget = checked;
                }
            }
            widget->setFocus(Qt::TabFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr) {
                edit->selectAll();
            }
            return;
        }
    }
}

void DialogWindow::EndWith(int result) {
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_result = result;
    done(result);
}

int DialogWindow::RunModal(ModalDialog& dialog, const std::function<void(QDialog&)>& beforeRun) {
    WidgetControlSet controls(*this);
    m_receiver = &dialog;
    if (dialog.Begin(controls)) {
        FocusFirstControl();
    }
    if (!m_ended) {
        if (beforeRun) {
            beforeRun(*this);
        }
        exec();
    }
    m_receiver = nullptr;
    dialog.Finish();
    return m_result;
}
