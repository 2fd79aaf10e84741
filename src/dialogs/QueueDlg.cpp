/*
 * Edits a queue owner's slots through a list box that mirrors the used slots by their suffix.
 * Buttons and list events reach the handlers through OnControlEvent. Each handler first reads the
 * controls with UpdateData(true), and since DoDataExchange ends in ApplyEnabling, every exchange
 * also re-enables New, Delete and Modify. Slot changes go through QueueAction, which finds slots
 * by suffix and calls EditOperation for new or changed entries. The dialog ends with IDOK after
 * OK, or with ID_EXECUTE_TASKS from Execute.
 */
#include "dialogs/QueueDlg.h"

#include "dialogs/DataExchange.h"
#include "dialogs/FourierOpsDlg.h"
#include "platform/Shell.h"

namespace {

constexpr const char* kHelpText =
    "With this dialog box you can make a queue of operations.\nThe results will be saved in bitmap files.\nThe "
    "filename under which each result is stored is: First part is the name \nof the original file, then the "
    "'suffix' is added and then the standard '.bmp' extention.";

// From this many entries on, executing asks first.
constexpr int kLengthyQueue = 3;

}  // namespace

// DDV_MaxChars rejects a suffix longer than kMaxSuffixChars (5), which makes the exchange fail.
// ApplyEnabling runs last so that the buttons follow the values just read.
void CQueueDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_QUEUE_LIST, m_listQueue);
    DDX_Text(dx, IDC_QUEUE_SUFFIX, m_strSuffix);
    DDV_MaxChars(dx, m_strSuffix, kMaxSuffixChars);
    DDX_Radio(dx, kFormatRadios, m_nFormat);
    ApplyEnabling();
}

// With no owner the list never counts as full. Otherwise the list is full once it holds as many
// lines as the owner has slots, used or free.
bool CQueueDlg::ListIsFull() const {
    return m_owner != nullptr && m_listQueue.GetCount() >= static_cast<int>(m_owner->QueueSlots().size());
}

void CQueueDlg::ApplyEnabling() {
    ControlSet* controls = BoundControls();
    // Before the controls are bound there is nothing to enable, so the call does nothing.
    if (controls == nullptr) {
        return;
    }
    // GetCurSel gives -1 when no line is selected, which disables Delete and Modify.
    const bool selected = m_listQueue.GetCurSel() >= 0;
    controls->Enable(IDC_QUEUE_DELETE, selected);
    controls->Enable(IDC_QUEUE_MODIFY, selected);
    controls->Enable(IDC_QUEUE_NEW, !ListIsFull() && !m_strSuffix.empty());
}

bool CQueueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A missing owner still opens the dialog, with an empty list; QueueAction repeats the message
    // on each action.
    if (m_owner == nullptr) {
        ShowMessage("Sorry Null, No Doc");
        return true;
    }
    // Every used slot is listed, free ones skipped: an entry behind a deleted one stays reachable.
    for (const OperationSettings& slot : m_owner->QueueSlots()) {
        if (!slot.strSuffix.empty()) {
            m_listQueue.AddString(slot.strSuffix);
        }
    }
    ApplyEnabling();
    return true;
}

void CQueueDlg::OnOK() {
    // A failed exchange, such as a suffix over five characters, keeps the dialog open and sends no
    // format to the owner.
    if (UpdateData(true)) {
        if (m_owner != nullptr) {
            m_owner->SetOutputFormat(m_nFormat);
        }
        EndDialog(IDOK);
    }
}

void CQueueDlg::OnControlEvent(int id, ControlEvent event) {
    if (event == ControlEvent::Clicked) {
        switch (id) {
            case IDC_QUEUE_NEW: OnNew(); break;
            case IDC_QUEUE_DELETE: OnDelete(); break;
            case IDC_QUEUE_MODIFY: OnModify(); break;
            case IDC_QUEUE_EXECUTE: OnExecute(); break;
            case IDC_QUEUE_HELP: OnHelp(); break;
            default: break;
        }
    } else if (id == IDC_QUEUE_LIST && event == ControlEvent::SelectionChanged) {
        OnSelChangeQueue();
    } else if (id == IDC_QUEUE_LIST && event == ControlEvent::DoubleClicked) {
        // A double click on a line acts like Modify on that line.
        OnModify();
    } else if (id == IDC_QUEUE_SUFFIX && event == ControlEvent::EditChanged) {
        OnUpdateSuffix();
    }
}

int CQueueDlg::QueueAction(const std::string& suffix, int nAction) {
    if (m_owner == nullptr) {
        ShowMessage("Sorry Null, No Doc");
        return -1;
    }
    const std::span<OperationSettings> slots = m_owner->QueueSlots();
    // The suffix is looked up once, before the switch. Each case below reads this result.
    const int found = FindQueueEntry(slots, suffix);
    switch (nAction) {
        case QUEUE_DELETE:
            if (found < 0) {
                return -1;
            }
            // Clearing the suffix frees the slot; its other settings stay until a new entry
            // overwrites them.
            slots[static_cast<std::size_t>(found)].strSuffix.clear();
            break;
        case QUEUE_NEW: {
            const int freeSlot = FindFreeQueueSlot(slots);
            // New refuses a suffix already in use, a queue with no free slot, and a cancelled
            // edit. Example: with slot suffixes {"a", "", "b"} and suffix "c", found is -1 and
            // freeSlot is 1. If the edit is accepted, slot 1 becomes "c".
            if (found >= 0 || freeSlot < 0 || !EditOperation(slots[static_cast<std::size_t>(freeSlot)])) {
                return -1;
            }
            // The suffix is set only after the edit is accepted, so a cancelled edit leaves the
            // slot free.
            slots[static_cast<std::size_t>(freeSlot)].strSuffix = suffix;
            break;
        }
        case QUEUE_MODIFY:
            if (found < 0) {
                return -1;
            }
            // Cancel there leaves the entry as it was, which is no failure.
            EditOperation(slots[static_cast<std::size_t>(found)]);
            break;
        default: return -1;
    }
    // Every successful action also sends the current format choice to the owner.
    m_owner->SetOutputFormat(m_nFormat);
    return 0;
}

void CQueueDlg::OnNew() {
    if (!UpdateData(true)) {
        return;
    }
    ControlSet* controls = BoundControls();
    if (!ListIsFull() && !m_strSuffix.empty()) {
        // The duplicate check searches the list from its first line; QueueAction checks the slots
        // again.
        if (m_listQueue.FindStringExact(-1, m_strSuffix) >= 0) {
            ShowMessage("Sorry, string not unique.");
        } else if (QueueAction(m_strSuffix, QUEUE_NEW) == 0) {
            m_listQueue.AddString(m_strSuffix);
            // The edit is emptied after a successful add, and UpdateData(false) below writes it
            // back. With an empty suffix, ApplyEnabling then disables New until something new is
            // typed.
            m_strSuffix.clear();
        }
    } else if (ListIsFull()) {
        ShowMessage("Sorry, queue is full.");
    }
    if (controls != nullptr) {
        // OK becomes the default button again; OnUpdateSuffix made New the default while the user
        // typed.
        controls->SetDefaultButton(IDOK);
    }
    UpdateData(false);
}

void CQueueDlg::OnDelete() {
    UpdateData(true);
    const int selected = m_listQueue.GetCurSel();
    if (selected >= 0) {
        // The slot is found by the line's text, not its index. After adds the list order can
        // differ from the slot order, because OnInitDialog lists by slot while OnNew appends.
        QueueAction(m_listQueue.GetText(selected), QUEUE_DELETE);
        m_listQueue.DeleteString(selected);
    }
    UpdateData(false);
}

void CQueueDlg::OnModify() {
    UpdateData(true);
    const int selected = m_listQueue.GetCurSel();
    if (selected >= 0) {
        QueueAction(m_listQueue.GetText(selected), QUEUE_MODIFY);
    }
}

void CQueueDlg::OnSelChangeQueue() {
    // The exchange alone is the point: DoDataExchange ends in ApplyEnabling, which updates Delete
    // and Modify for the new selection.
    UpdateData(true);
}

void CQueueDlg::OnUpdateSuffix() {
    // The new text is read so that ApplyEnabling can enable New, and New becomes the default
    // button so that Enter adds the entry.
    UpdateData(true);
    if (ControlSet* controls = BoundControls()) {
        controls->SetDefaultButton(IDC_QUEUE_NEW);
    }
    UpdateData(false);
}

void CQueueDlg::OnExecute() {
    UpdateData(true);
    // With fewer than kLengthyQueue (3) lines the dialog ends at once. With 3 or more it asks
    // first, and No keeps the dialog open.
    if (m_listQueue.GetCount() < kLengthyQueue ||
        ShowMessage("You do realize this is a lenghty task. Continue ?", MessageButtons::YesNo,
                    MessageIcon::Question) == MessageAnswer::Yes) {
        EndDialog(ID_EXECUTE_TASKS);
    }
}

void CQueueDlg::OnHelp() {
    ShowMessage(kHelpText);
}
