#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ModalDialog.h"

class CDialog;

// One exchange between a dialog's members and its controls. After a failed
// validation every further exchange step does nothing, so a dialog's
// DoDataExchange reads as a plain list and stops at the first failure.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, ControlSet& controls, bool bSaveAndValidate)
        : m_dialog(dialog), m_controls(controls), m_bSaveAndValidate(bSaveAndValidate) {}

    // True: from the controls into the members, with validation.
    bool SaveAndValidate() const { return m_bSaveAndValidate; }
    // A step has failed; the rest of the exchange is skipped.
    bool Failed() const { return m_bFailed; }
    CDialog& Dialog() const { return m_dialog; }
    ControlSet& Controls() const { return m_controls; }

    // Remembers the control that the next validation is about.
    void PrepareCtrl(int id) { m_idLastControl = id; }
    int LastControl() const { return m_idLastControl; }
    // Shows `message` with an exclamation icon, puts the focus on the last
    // prepared control and stops the exchange.
    void Fail(std::string_view message);

private:
    CDialog& m_dialog;
    ControlSet& m_controls;
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
    int m_idLastControl = 0;
};

// Text of an edit as an integer: optional blanks, sign, digits, blanks.
std::optional<int> ParseDialogInt(std::string_view text);
// Text of an edit as a finite decimal number, blanks around it allowed.
std::optional<double> ParseDialogDouble(std::string_view text);
// A double as an edit shows it (up to 15 significant digits, no trailing zeros).
std::string FormatDialogDouble(double value);

// Edit `id` with an integer; on a non-integer the member keeps its value.
void DDX_Text(CDataExchange& dx, int id, int& value);
// Edit `id` with a double; on a non-number the member keeps its value.
void DDX_Text(CDataExchange& dx, int id, double& value);
// Edit or static `id` with a text.
void DDX_Text(CDataExchange& dx, int id, std::string& value);
// Radio buttons `group` (template order) with the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange& dx, std::span<const int> group, int& value);

// The last exchanged integer lies in [minimum, maximum].
void DDV_MinMaxInt(CDataExchange& dx, int value, int minimum, int maximum);
// The last exchanged double lies in [minimum, maximum].
void DDV_MinMaxDouble(CDataExchange& dx, double value, double minimum, double maximum);
// The last exchanged text has at most `maxChars` characters; when loading, limits the edit.
void DDV_MaxChars(CDataExchange& dx, const std::string& value, int maxChars);
