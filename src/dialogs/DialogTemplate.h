#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Dialog templates as data: what the window of each dialog holds, read from
// resources/dialogs.dlg. One line per dialog or control:
//
//   dialog <id> <width> <height> "<caption>" [style ...]
//   control <id or -> <kind> <x> <y> <width> <height> "<text>" [style ...]
//
// Positions in dialog units; kinds: groupbox static edit radio button
// defbutton listbox trackbar icon (its text names the icon). Texts know the
// escapes \n, \" and \\. A control belongs to the dialog above it; '#' starts
// a comment line.

enum class ControlKind { GroupBox, Static, Edit, RadioButton, PushButton, DefPushButton, ListBox, Trackbar, Icon };

// Controls without an id (labels, frames) carry this one.
inline constexpr int kNoControlId = -1;

// One control of a template.
struct ControlTemplate {
    int id = kNoControlId;
    ControlKind kind = ControlKind::Static;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string text;
    std::vector<std::string> styles;  // e.g. "group", "right", "vscroll", "vertical"

    bool HasStyle(std::string_view style) const;
};

// One dialog template.
struct DialogTemplate {
    int id = 0;
    int cx = 0;
    int cy = 0;
    std::string caption;
    std::vector<std::string> styles;  // e.g. "modalframe", "sysmenu"
    std::vector<ControlTemplate> controls;  // in tab order

    // The control with `id`, null when there is none.
    const ControlTemplate* Find(int controlId) const;
    // The radio buttons grouped with `radioId`: the run of consecutive radio
    // buttons around it, a "group" style starting a new run. Empty when
    // `radioId` is not a radio button.
    std::vector<int> RadioGroup(int radioId) const;
};

// The result of reading a template file: the dialogs, or the first error with its line number.
struct DialogTemplates {
    std::vector<DialogTemplate> dialogs;
    std::string error;  // empty on success

    // The dialog with `id`, null when there is none.
    const DialogTemplate* Find(int dialogId) const;
};

// Parses the text of a template file.
DialogTemplates ParseDialogTemplates(std::string_view text);
// Reads and parses a template file; a file that cannot be read is an error.
DialogTemplates LoadDialogTemplates(const std::string& path);
