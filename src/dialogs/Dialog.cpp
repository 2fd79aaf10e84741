/*
 * Runs a dialog's modal life. The shell binds the window's controls through Begin, routes
 * notifications through Notify and unbinds through Finish. In between, UpdateData builds a
 * CDataExchange over the bound controls, and OnOK closes only when that exchange succeeds.
 */
#include "dialogs/Dialog.h"

#include "dialogs/DataExchange.h"
#include "platform/Shell.h"

int CDialog::DoModal() {
    return RunModal(*this);
}

bool CDialog::Begin(ControlSet& controls) {
    // Binding first lets OnInitDialog's UpdateData reach the controls.
    m_controls = &controls;
    return OnInitDialog();
}

void CDialog::Notify(int id, ControlEvent event) {
    if (m_controls == nullptr) {
        return;
    }
    if (event == ControlEvent::Clicked && id == IDOK) {
        OnOK();
    } else if (event == ControlEvent::Clicked && id == IDCANCEL) {
        OnCancel();
    } else {
        OnControlEvent(id, event);
    }
}

bool CDialog::UpdateData(bool bSaveAndValidate) {
    if (m_controls == nullptr) {
        return false;
    }
    CDataExchange dx(*this, *m_controls, bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CDialog::EndDialog(int result) {
    if (m_controls != nullptr) {
        m_controls->EndDialog(result);
    }
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    // A failed exchange keeps the window open, with the focus on the control that failed.
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
