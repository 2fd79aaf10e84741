#pragma once

#include <string>
#include <string_view>

// A modal dialog as the window system sees it: a template to build its window
// from, a set of controls it talks to by id, and notifications from the user.
// The dialog's logic lives in the core; the shell only renders and forwards.

// Results with which a dialog ends, and the ids of its OK and Cancel buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// What the user did to a control.
enum class ControlEvent {
    Clicked,           // button or radio button pressed
    EditChanged,       // an edit's text changed
    EditLostFocus,     // an edit lost the keyboard focus
    SelectionChanged,  // a list box's selected line changed
    DoubleClicked,     // a line of a list box was double-clicked
    SliderMoved,       // a trackbar's position changed (or it repainted)
};

// The controls of one open dialog window, addressed by control id. Out-of-range
// list indexes and unknown ids are ignored by setters and read as empty/-1.
class ControlSet {
public:
    virtual ~ControlSet() = default;

    // The text of an edit or static.
    virtual std::string GetText(int id) const = 0;
    // Replaces the text of an edit or static.
    virtual void SetText(int id, std::string_view text) = 0;
    // Limits how many characters the user can type into an edit.
    virtual void SetTextLimit(int id, int limit) = 0;

    // Whether a radio button or check box is checked.
    virtual bool IsChecked(int id) const = 0;
    // Checks or clears a radio button or check box (its group peers are left alone).
    virtual void SetChecked(int id, bool checked) = 0;

    // Number of lines in a list box.
    virtual int GetLineCount(int id) const = 0;
    // The text of one line; empty when out of range.
    virtual std::string GetLine(int id, int index) const = 0;
    // Appends a line and returns its index.
    virtual int AddLine(int id, std::string_view text) = 0;
    // Removes one line.
    virtual void DeleteLine(int id, int index) = 0;
    // Removes every line.
    virtual void ClearLines(int id) = 0;
    // Index of the selected line, -1 when none.
    virtual int GetSelection(int id) const = 0;
    // Selects a line (-1 clears the selection).
    virtual void SetSelection(int id, int index) = 0;

    // Sets a trackbar's range.
    virtual void SetSliderRange(int id, int minimum, int maximum) = 0;
    // Sets the distance between a trackbar's tick marks.
    virtual void SetSliderTicks(int id, int frequency) = 0;
    // A trackbar's position.
    virtual int GetSliderPosition(int id) const = 0;
    // Moves a trackbar's thumb.
    virtual void SetSliderPosition(int id, int position) = 0;

    // Enables or disables a control.
    virtual void Enable(int id, bool enabled) = 0;
    // Whether a control is enabled.
    virtual bool IsEnabled(int id) const = 0;
    // Gives a control the keyboard focus.
    virtual void SetFocus(int id) = 0;
    // Makes a push button the one that Enter presses.
    virtual void SetDefaultButton(int id) = 0;

    // Closes the window; the modal run returns `result`.
    virtual void EndDialog(int result) = 0;
};

// The dialog's side of a modal run.
class ModalDialog {
public:
    virtual ~ModalDialog() = default;

    // Id of the template that describes the window.
    virtual int TemplateId() const = 0;
    // Called once the window exists: the dialog binds to its controls and fills
    // them. False when the dialog has set the focus itself.
    virtual bool Begin(ControlSet& controls) = 0;
    // Forwards what the user did to control `id`.
    virtual void Notify(int id, ControlEvent event) = 0;
    // Called before the window goes away; the dialog lets go of its controls.
    virtual void Finish() = 0;
};
