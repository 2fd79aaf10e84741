/*
 * Implements the fake controls. The constructor gives each template control that has an id one
 * State. Every access goes through At, which checks that the id exists and that its kind suits the
 * call. The user actions first check UserCanReach, then change state as a real control would, then
 * call Notify. Notify reaches the bound dialog only while one is bound and EndDialog has not run.
 */
#include "support/FakeControlSet.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Each ControlKind maps to one bit by its enum value, so a set of kinds is an OR of bits. Enum
// values must stay below the bit width of unsigned.
constexpr unsigned Bit(ControlKind kind) {
    return 1u << static_cast<unsigned>(kind);
}

constexpr unsigned kEdit = Bit(ControlKind::Edit);
constexpr unsigned kRadio = Bit(ControlKind::RadioButton);
constexpr unsigned kPushButtons = Bit(ControlKind::PushButton) | Bit(ControlKind::DefPushButton);
constexpr unsigned kClickable = kRadio | kPushButtons;
constexpr unsigned kList = Bit(ControlKind::ListBox);
constexpr unsigned kSlider = Bit(ControlKind::Trackbar);
// Every kind except list boxes and trackbars may have its text set.
constexpr unsigned kWithText = ~(kList | kSlider);

}  // namespace

FakeControlSet::FakeControlSet(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {
    for (const ControlTemplate& control : dialogTemplate.controls) {
        // Controls with kNoControlId get no state, so any call naming that id fails the test.
        if (control.id == kNoControlId) {
            continue;
        }
        State& state = m_states[control.id];
        state.kind = control.kind;
        // Edits start empty whatever the template says; every other kind starts with its template
        // text.
        state.text = control.kind == ControlKind::Edit ? std::string() : control.text;
        // When several controls are DefPushButton, the last one in template order becomes the
        // default.
        if (control.kind == ControlKind::DefPushButton) {
            m_defaultButton = control.id;
        }
    }
}

FakeControlSet::State& FakeControlSet::At(int id, KindMask kinds, std::string_view what) {
    const auto it = m_states.find(id);
    if (it == m_states.end()) {
        ADD_FAILURE() << "control " << id << " is not in dialog " << m_template.id;
        // For an unknown id the failure is recorded and a freshly reset scratch state is returned.
        // Reads then see the defaults, and writes land only in that scratch state.
        m_scratch = State{};
        return m_scratch;
    }
    // A kind mismatch fails the test but still returns the real state, so the call goes on and
    // changes it.
    if ((Bit(it->second.kind) & kinds) == 0) {
        ADD_FAILURE() << "control " << id << " of dialog " << m_template.id << " is used as " << what
                      << " but its template makes it another kind";
    }
    return it->second;
}

const FakeControlSet::State& FakeControlSet::At(int id, KindMask kinds, std::string_view what) const {
    // The const overload reuses the checks of the mutable one; m_scratch is mutable, so the
    // unknown-id path works for const callers as well.
    return const_cast<FakeControlSet*>(this)->At(id, kinds, what);
}

std::string FakeControlSet::GetText(int id) const {
    return At(id).text;
}

void FakeControlSet::SetText(int id, std::string_view text) {
    At(id, kWithText, "a control with a text").text = std::string(text);
}

void FakeControlSet::SetTextLimit(int id, int limit) {
    // A negative limit is stored as 0, which means no limit.
    At(id, kEdit, "an edit").limit = std::max(limit, 0);
}

int FakeControlSet::TextLimit(int id) const {
    return At(id).limit;
}

bool FakeControlSet::IsChecked(int id) const {
    return At(id).checked;
}

void FakeControlSet::SetChecked(int id, bool checked) {
    At(id, kRadio, "a radio button").checked = checked;
}

int FakeControlSet::GetLineCount(int id) const {
    return static_cast<int>(At(id).lines.size());
}

std::string FakeControlSet::GetLine(int id, int index) const {
    const State& state = At(id);
    // An index outside the list reads as an empty string and does not fail the test.
    return index >= 0 && index < static_cast<int>(state.lines.size()) ? state.lines[index] : std::string();
}

int FakeControlSet::AddLine(int id, std::string_view text) {
    State& state = At(id, kList, "a list box");
    state.lines.emplace_back(text);
    // Returns the index of the new line, which is the count minus one; the first line added gets
    // 0.
    return static_cast<int>(state.lines.size()) - 1;
}

void FakeControlSet::DeleteLine(int id, int index) {
    State& state = At(id, kList, "a list box");
    if (index < 0 || index >= static_cast<int>(state.lines.size())) {
        return;
    }
    state.lines.erase(state.lines.begin() + index);
    if (state.selection == index) {
        state.selection = -1;
    } else if (state.selection > index) {
        --state.selection;
    }
}

void FakeControlSet::ClearLines(int id) {
    State& state = At(id, kList, "a list box");
    state.lines.clear();
    state.selection = -1;
}

int FakeControlSet::GetSelection(int id) const {
    return At(id).selection;
}

void FakeControlSet::SetSelection(int id, int index) {
    State& state = At(id, kList, "a list box");
    // An index outside the list means no selection. For example, 5 on a three-line list gives -1.
    state.selection = index >= 0 && index < static_cast<int>(state.lines.size()) ? index : -1;
}

void FakeControlSet::SetSliderRange(int id, int minimum, int maximum) {
    State& state = At(id, kSlider, "a trackbar");
    state.sliderMin = minimum;
    state.sliderMax = maximum;
    // The current position is clamped into the new range: position 0 with range 20..50 becomes 20.
    // When the maximum is below the minimum, the upper bound is raised to the minimum so clamp
    // gets lo <= hi. Range 10..5 therefore pins the position at 10.
    state.sliderPos = std::clamp(state.sliderPos, minimum, std::max(minimum, maximum));
}

void FakeControlSet::SetSliderTicks(int id, int frequency) {
    At(id, kSlider, "a trackbar").sliderTicks = frequency;
}

int FakeControlSet::GetSliderPosition(int id) const {
    return At(id).sliderPos;
}

void FakeControlSet::SetSliderPosition(int id, int position) {
    State& state = At(id, kSlider, "a trackbar");
    state.sliderPos = std::clamp(position, state.sliderMin, std::max(state.sliderMin, state.sliderMax));
}

void FakeControlSet::Enable(int id, bool enabled) {
    At(id).enabled = enabled;
}

bool FakeControlSet::IsEnabled(int id) const {
    return At(id).enabled;
}

void FakeControlSet::SetFocus(int id) {
    // At is called only for its existence check before focus moves.
    At(id);
    m_focus = id;
}

void FakeControlSet::SetDefaultButton(int id) {
    // At is called only to check that the id is a push button.
    At(id, kPushButtons, "a push button");
    m_defaultButton = id;
}

void FakeControlSet::EndDialog(int result) {
    // A second EndDialog fails the test, yet still replaces the recorded result.
    if (m_ended) {
        ADD_FAILURE() << "dialog " << m_template.id << " ended twice";
    }
    m_ended = true;
    m_result = result;
}

bool FakeControlSet::UserCanReach(int id) const {
    if (m_ended) {
        ADD_FAILURE() << "control " << id << " used after dialog " << m_template.id << " ended";
        return false;
    }
    if (!At(id).enabled) {
        ADD_FAILURE() << "control " << id << " is disabled";
        return false;
    }
    return true;
}

void FakeControlSet::Notify(int id, ControlEvent event) {
    // Once the dialog has ended, notifications stop reaching it.
    if (m_dialog != nullptr && !m_ended) {
        m_dialog->Notify(id, event);
    }
}

void FakeControlSet::Type(int id, std::string_view text) {
    if (!UserCanReach(id)) {
        return;
    }
    State& state = At(id, kEdit, "an edit");
    // A limit of 0 keeps the whole text; a limit of 3 turns "hello" into "hel". Typing also moves
    // the focus to the edit.
    state.text = std::string(state.limit > 0 ? text.substr(0, static_cast<std::size_t>(state.limit)) : text);
    m_focus = id;
    Notify(id, ControlEvent::EditChanged);
}

void FakeControlSet::LeaveEdit(int id) {
    if (UserCanReach(id)) {
        // At is called only for the kind check before the notification.
        At(id, kEdit, "an edit");
        Notify(id, ControlEvent::EditLostFocus);
    }
}

void FakeControlSet::Click(int id) {
    if (!UserCanReach(id)) {
        return;
    }
    if (At(id, kClickable, "a button").kind == ControlKind::RadioButton) {
        // Every member of the group, the clicked one included, is set, so only the clicked button
        // ends up checked. Push buttons change no state.
        for (int peer : m_template.RadioGroup(id)) {
            At(peer).checked = peer == id;
        }
    }
    Notify(id, ControlEvent::Clicked);
}

void FakeControlSet::SelectLine(int id, int index) {
    if (UserCanReach(id)) {
        SetSelection(id, index);
        Notify(id, ControlEvent::SelectionChanged);
    }
}

void FakeControlSet::DoubleClickLine(int id, int index) {
    // SelectionChanged is sent before DoubleClicked, just as a real double click selects the line
    // first.
    SelectLine(id, index);
    Notify(id, ControlEvent::DoubleClicked);
}

void FakeControlSet::MoveSlider(int id, int position) {
    if (UserCanReach(id)) {
        SetSliderPosition(id, position);
        Notify(id, ControlEvent::SliderMoved);
    }
}

void FakeControlSet::PaintTrackbars() {
    for (const ControlTemplate& control : m_template.controls) {
        if (control.kind == ControlKind::Trackbar) {
            // Trackbars are notified in template order. Their positions stay unchanged; only the
            // notification is sent.
            Notify(control.id, ControlEvent::SliderMoved);
        }
    }
}

std::vector<std::string> FakeControlSet::Lines(int id) const {
    return At(id).lines;
}

const DialogTemplates& ProjectDialogTemplates() {
    // The function-local static loads the file once per test process. Its error is checked on
    // every call, so each test that uses the templates fails while they are unreadable.
    static const DialogTemplates templates = LoadDialogTemplates(ONDULIX_RESOURCE_DIR "/dialogs.dlg");
    if (!templates.error.empty()) {
        ADD_FAILURE() << "dialog templates: " << templates.error;
    }
    return templates;
}
