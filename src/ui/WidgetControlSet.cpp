/*
 * Implements the dialog control operations over the widgets of a DialogWindow. Each call looks its
 * control up by id and casts it to the widget kind the operation needs. A missing control, or one
 * of another kind, makes setters do nothing and getters return empty text, false, 0 or -1. The
 * list and slider setters block the widget's signals while they change it, so the dialog's
 * handlers hear only about the user's own actions.
 */
#include "ui/WidgetControlSet.h"

#include <algorithm>
#include <memory>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "ui/DialogWindow.h"
#include "ui/QtText.h"

namespace {

// The largest text a line edit takes, and the limit 0 stands for.
constexpr int kMaxEditLength = 32767;

}  // namespace

template <typename Widget>
Widget* WidgetControlSet::As(int id) const {
    // qobject_cast yields null both for an unknown id and for a widget of another class, which is
    // what lets the callers below try one kind after another.
    return qobject_cast<Widget*>(m_window.Control(id));
}

std::string WidgetControlSet::GetText(int id) const {
    // The kinds are tried in this order; a widget matching none of them reads as empty text.
    if (const auto* edit = As<QLineEdit>(id)) {
        return ToUtf8(edit->text());
    }
    if (const auto* label = As<QLabel>(id)) {
        return ToUtf8(label->text());
    }
    if (const auto* button = As<QAbstractButton>(id)) {
        // A multi-line button shows its text wrapped; the text is the template's.
        const QVariant text = button->property("ondulixText");
        return ToUtf8(text.isValid() ? text.toString() : button->text());
    }
    if (const auto* box = As<QGroupBox>(id)) {
        return ToUtf8(box->title());
    }
    return {};
}

void WidgetControlSet::SetText(int id, std::string_view text) {
    if (auto* edit = As<QLineEdit>(id)) {
        edit->setText(FromUtf8(text));  // textEdited is the user's only: no notification
    } else if (auto* label = As<QLabel>(id)) {
        label->setText(FromUtf8(text));
    } else if (auto* button = As<QAbstractButton>(id)) {
        // The text is also stored unwrapped as a property, so GetText returns it rather than the
        // wrapped text the button displays.
        button->setProperty("ondulixText", FromUtf8(text));
        button->setText(FromUtf8(text));
    } else if (auto* box = As<QGroupBox>(id)) {
        box->setTitle(FromUtf8(text));
    }
}

void WidgetControlSet::SetTextLimit(int id, int limit) {
    if (auto* edit = As<QLineEdit>(id)) {
        // A limit of 0 or less means the largest length; larger limits are capped, so 50000 gives
        // 32767 and 80 stays 80.
        edit->setMaxLength(limit > 0 ? std::min(limit, kMaxEditLength) : kMaxEditLength);
    }
}

bool WidgetControlSet::IsChecked(int id) const {
    const auto* button = As<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

void WidgetControlSet::SetChecked(int id, bool checked) {
    auto* button = As<QAbstractButton>(id);
    if (button == nullptr) {
        return;
    }
    // Setting one radio button leaves its peers as they are, and a run may end
    // with none checked: the run's group stops being exclusive for the change.
    QButtonGroup* group = m_window.RadioGroupOf(id);
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive) {
        group->setExclusive(false);
    }
    button->setChecked(checked);
    if (exclusive) {
        group->setExclusive(true);
    }
}

int WidgetControlSet::GetLineCount(int id) const {
    const auto* list = As<QListWidget>(id);
    return list != nullptr ? list->count() : 0;
}

std::string WidgetControlSet::GetLine(int id, int index) const {
    const auto* list = As<QListWidget>(id);
    const QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
    return item != nullptr ? ToUtf8(item->text()) : std::string();
}

int WidgetControlSet::AddLine(int id, std::string_view text) {
    auto* list = As<QListWidget>(id);
    if (list == nullptr) {
        return -1;
    }
    // Blocked so that adding a line sends the dialog no selection or row notification.
    const QSignalBlocker quiet(list);
    list->addItem(FromUtf8(text));
    // The new line's index, since addItem appends at the end.
    return list->count() - 1;
}

void WidgetControlSet::DeleteLine(int id, int index) {
    auto* list = As<QListWidget>(id);
    if (list == nullptr || index < 0 || index >= list->count()) {
        return;
    }
    const QSignalBlocker quiet(list);
    // The selection is read before the item is taken, because afterwards its row no longer exists;
    // takeItem hands over ownership, and the unique_ptr deletes the item.
    const bool wasSelected = GetSelection(id) == index;
    std::unique_ptr<QListWidgetItem> removed(list->takeItem(index));
    if (wasSelected) {
        list->clearSelection();  // the line after it does not take its place
    }
}

void WidgetControlSet::ClearLines(int id) {
    if (auto* list = As<QListWidget>(id)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

int WidgetControlSet::GetSelection(int id) const {
    const auto* list = As<QListWidget>(id);
    if (list == nullptr) {
        return -1;
    }
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // Only the first selected item counts; no selection gives -1.
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void WidgetControlSet::SetSelection(int id, int index) {
    auto* list = As<QListWidget>(id);
    if (list == nullptr) {
        return;
    }
    const QSignalBlocker quiet(list);
    if (index >= 0 && index < list->count()) {
        // ClearAndSelect leaves this line as the only selected one and makes it current, and
        // scrolling brings it into view. Any index outside 0 to count - 1, including -1, clears
        // the selection instead.
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(index));
    } else {
        list->clearSelection();
    }
}

void WidgetControlSet::SetSliderRange(int id, int minimum, int maximum) {
    if (auto* slider = As<QSlider>(id)) {
        const QSignalBlocker quiet(slider);
        // A maximum below the minimum is raised to the minimum. The page step is a fifth of the
        // range and at least 1: 0 to 100 gives 20, and 0 to 3 gives 1.
        slider->setRange(minimum, std::max(minimum, maximum));
        slider->setPageStep(std::max(1, (slider->maximum() - slider->minimum()) / 5));
    }
}

void WidgetControlSet::SetSliderTicks(int id, int frequency) {
    if (auto* slider = As<QSlider>(id)) {
        // A frequency of 0 or less becomes 1.
        slider->setTickInterval(std::max(frequency, 1));
    }
}

int WidgetControlSet::GetSliderPosition(int id) const {
    const auto* slider = As<QSlider>(id);
    return slider != nullptr ? slider->value() : 0;
}

void WidgetControlSet::SetSliderPosition(int id, int position) {
    if (auto* slider = As<QSlider>(id)) {
        const QSignalBlocker quiet(slider);
        slider->setValue(position);  // kept in range by the slider
    }
}

void WidgetControlSet::Enable(int id, bool enabled) {
    if (QWidget* widget = m_window.Control(id)) {
        widget->setEnabled(enabled);
    }
}

bool WidgetControlSet::IsEnabled(int id) const {
    const QWidget* widget = m_window.Control(id);
    return widget != nullptr && widget->isEnabled();
}

void WidgetControlSet::SetFocus(int id) {
    QWidget* widget = m_window.Control(id);
    if (widget == nullptr) {
        return;
    }
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->selectAll();  // so the user types over a refused value
    }
}

void WidgetControlSet::SetDefaultButton(int id) {
    if (auto* button = As<QPushButton>(id)) {
        button->setDefault(true);  // the dialog takes it from the previous default
    }
}

void WidgetControlSet::EndDialog(int result) {
    // Closing the dialog with the result is left to the window.
    m_window.EndWith(result);
}
