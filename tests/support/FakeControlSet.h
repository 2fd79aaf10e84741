#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/DialogTemplate.h"
#include "platform/ModalDialog.h"

// The controls of one dialog window, kept in a map from id to state, for
// tests. It knows the dialog's template: touching an id the template lacks,
// or changing a control as a kind it is not (checking an edit, adding lines
// to an edit, typing into a list), fails the test. Reading any control is
// fine: what it lacks reads as empty, unchecked or zero. The user actions (Type, Click, …) change the state as the
// real control would and forward the notification to the bound dialog.
class FakeControlSet : public ControlSet {
public:
    explicit FakeControlSet(const DialogTemplate& dialogTemplate);

    // The dialog that receives the user's actions.
    void Bind(ModalDialog* dialog) { m_dialog = dialog; }

    std::string GetText(int id) const override;
    void SetText(int id, std::string_view text) override;
    void SetTextLimit(int id, int limit) override;
    bool IsChecked(int id) const override;
    void SetChecked(int id, bool checked) override;
    int GetLineCount(int id) const override;
    std::string GetLine(int id, int index) const override;
    int AddLine(int id, std::string_view text) override;
    void DeleteLine(int id, int index) override;
    void ClearLines(int id) override;
    int GetSelection(int id) const override;
    void SetSelection(int id, int index) override;
    void SetSliderRange(int id, int minimum, int maximum) override;
    void SetSliderTicks(int id, int frequency) override;
    int GetSliderPosition(int id) const override;
    void SetSliderPosition(int id, int position) override;
    void Enable(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void SetFocus(int id) override;
    void SetDefaultButton(int id) override;
    void EndDialog(int result) override;

    // The user replaces an enabled edit's text (cut to its limit); sends EditChanged.
    void Type(int id, std::string_view text);
    // The user leaves an edit; sends EditLostFocus.
    void LeaveEdit(int id);
    // The user clicks an enabled button or radio button (which checks it and clears its group).
    void Click(int id);
    // The user presses Enter: a click on the default button.
    void PressEnter() { Click(m_defaultButton); }
    // The user presses Escape or the close box.
    void PressEscape() { Notify(IDCANCEL, ControlEvent::Clicked); }
    // The user selects a line of a list box; sends SelectionChanged.
    void SelectLine(int id, int index);
    // The user double-clicks a line of a list box (selecting it first).
    void DoubleClickLine(int id, int index);
    // The user drags a trackbar to `position` (kept in range); sends SliderMoved.
    void MoveSlider(int id, int position);
    // The window shows for the first time: each trackbar paints, which its dialog
    // hears as a move to where it stands (the desktop's renderer does the same).
    void PaintTrackbars();

    int Focus() const { return m_focus; }
    int DefaultButton() const { return m_defaultButton; }
    int TextLimit(int id) const;
    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    // All lines of a list box.
    std::vector<std::string> Lines(int id) const;

private:
    struct State {
        ControlKind kind = ControlKind::Static;
        std::string text;
        int limit = 0;  // 0: no limit
        bool checked = false;
        bool enabled = true;
        std::vector<std::string> lines;
        int selection = -1;
        int sliderMin = 0;
        int sliderMax = 100;
        int sliderTicks = 1;
        int sliderPos = 0;
    };

    // Which kinds of control a call works on: one bit per ControlKind.
    using KindMask = unsigned;
    static constexpr KindMask kAnyKind = ~0u;

    // The state of `id`; fails the test (and returns a scratch state) when
    // unknown, or when its kind is not among `kinds`, which `what` names.
    State& At(int id, KindMask kinds = kAnyKind, std::string_view what = {});
    const State& At(int id, KindMask kinds = kAnyKind, std::string_view what = {}) const;
    // Fails the test unless the user could act on `id` now.
    bool UserCanReach(int id) const;
    void Notify(int id, ControlEvent event);

    const DialogTemplate& m_template;
    std::map<int, State> m_states;
    mutable State m_scratch;
    ModalDialog* m_dialog = nullptr;
    int m_focus = 0;
    int m_defaultButton = 0;
    bool m_ended = false;
    int m_result = 0;
};

// The program's dialog templates; fails the test when the file cannot be read.
const DialogTemplates& ProjectDialogTemplates();
