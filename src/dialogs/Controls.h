#pragma once

#include <string>
#include <string_view>

class CDataExchange;
class CDialog;
class ControlSet;

// A control member of a dialog: a handle on one control id that works while
// the dialog's window is open and does nothing (reads empty) otherwise.
class CControl {
public:
    // The control's id; 0 before it is attached.
    int GetDlgCtrlID() const { return m_id; }
    void EnableWindow(bool enabled) const;

protected:
    // The open window's controls, null when the dialog is not shown.
    ControlSet* Controls() const;

private:
    friend void DDX_Control(CDataExchange& dx, int id, CControl& control);
    const CDialog* m_dialog = nullptr;
    int m_id = 0;
};

// Attaches a control member to control `id` of the exchanging dialog.
void DDX_Control(CDataExchange& dx, int id, CControl& control);

// A plain, unsorted list box.
class CListBox : public CControl {
public:
    int GetCount() const;
    // Index of the selected line, -1 when none.
    int GetCurSel() const;
    // Selects a line; -1 clears the selection.
    void SetCurSel(int index) const;
    // The text of line `index`, empty when out of range.
    std::string GetText(int index) const;
    // Appends a line; returns its index, -1 when the window is not open.
    int AddString(std::string_view text) const;
    void DeleteString(int index) const;
    void ResetContent() const;
    // First line after `startAfter` (-1: from the top, wrapping round) equal to
    // `text` without regard to case; -1 when none.
    int FindStringExact(int startAfter, std::string_view text) const;
};

// A trackbar.
class CSliderCtrl : public CControl {
public:
    void SetRange(int minimum, int maximum) const;
    void SetTicFreq(int frequency) const;
    int GetPos() const;
    void SetPos(int position) const;
};
