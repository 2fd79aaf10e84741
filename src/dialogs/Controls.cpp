/*
 * Control members hold only a dialog pointer and a control id, both set by DDX_Control during an
 * exchange. Every call looks up the dialog's bound ControlSet again and forwards to it by id.
 * While the dialog has no window, reads return neutral values (0 lines, -1 selection, empty text,
 * position 0) and writes do nothing, so members can be touched before DoModal or after it returns.
 */
#include "dialogs/Controls.h"

#include <algorithm>
#include <cctype>

#include "dialogs/DataExchange.h"
#include "dialogs/Dialog.h"

namespace {

// Compares byte by byte after tolower; the cast to unsigned char keeps bytes above 127 from
// reaching tolower as negative values. Texts of different length are never equal.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

}  // namespace

void DDX_Control(CDataExchange& dx, int id, CControl& control) {
    // Only the binding is stored; whether the window is open is checked on each later call through
    // Controls().
    control.m_dialog = &dx.Dialog();
    control.m_id = id;
}

ControlSet* CControl::Controls() const {
    return m_dialog != nullptr ? m_dialog->BoundControls() : nullptr;
}

void CControl::EnableWindow(bool enabled) const {
    if (ControlSet* set = Controls()) {
        set->Enable(m_id, enabled);
    }
}

int CListBox::GetCount() const {
    const ControlSet* set = Controls();
    return set != nullptr ? set->GetLineCount(GetDlgCtrlID()) : 0;
}

int CListBox::GetCurSel() const {
    const ControlSet* set = Controls();
    return set != nullptr ? set->GetSelection(GetDlgCtrlID()) : -1;
}

void CListBox::SetCurSel(int index) const {
    if (ControlSet* set = Controls()) {
        set->SetSelection(GetDlgCtrlID(), index);
    }
}

std::string CListBox::GetText(int index) const {
    const ControlSet* set = Controls();
    return set != nullptr ? set->GetLine(GetDlgCtrlID(), index) : std::string();
}

int CListBox::AddString(std::string_view text) const {
    ControlSet* set = Controls();
    return set != nullptr ? set->AddLine(GetDlgCtrlID(), text) : -1;
}

void CListBox::DeleteString(int index) const {
    if (ControlSet* set = Controls()) {
        set->DeleteLine(GetDlgCtrlID(), index);
    }
}

void CListBox::ResetContent() const {
    if (ControlSet* set = Controls()) {
        set->ClearLines(GetDlgCtrlID());
    }
}

int CListBox::FindStringExact(int startAfter, std::string_view text) const {
    const int count = GetCount();
    if (count == 0) {
        return -1;
    }
    const int first = startAfter >= 0 && startAfter < count ? startAfter + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (EqualIgnoringCase(GetText(index), text)) {
            return index;
        }
    }
    return -1;
}

void CSliderCtrl::SetRange(int minimum, int maximum) const {
    if (ControlSet* set = Controls()) {
        set->SetSliderRange(GetDlgCtrlID(), minimum, maximum);
    }
}

void CSliderCtrl::SetTicFreq(int frequency) const {
    if (ControlSet* set = Controls()) {
        set->SetSliderTicks(GetDlgCtrlID(), frequency);
    }
}

int CSliderCtrl::GetPos() const {
    const ControlSet* set = Controls();
    return set != nullptr ? set->GetSliderPosition(GetDlgCtrlID()) : 0;
}

void CSliderCtrl::SetPos(int position) const {
    if (ControlSet* set = Controls()) {
        set->SetSliderPosition(GetDlgCtrlID(), position);
    }
}
