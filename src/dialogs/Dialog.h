#pragma once

#include "platform/ModalDialog.h"

class CDataExchange;

// Base of every dialog: binds to its window's controls for the length of a
// modal run, exchanges data with them and ends with a result.
class CDialog : public ModalDialog {
public:
    explicit CDialog(int templateId) : m_templateId(templateId) {}
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    int TemplateId() const override { return m_templateId; }
    // Binds to `controls` and runs OnInitDialog.
    bool Begin(ControlSet& controls) override;
    // Clicks on IDOK and IDCANCEL go to OnOK and OnCancel, the rest to OnControlEvent.
    void Notify(int id, ControlEvent event) override;
    // Lets go of the controls.
    void Finish() override { m_controls = nullptr; }

    // Shows the dialog modally through the current shell and returns its result.
    int DoModal();
    // Exchanges between members and controls (true: from the controls, with
    // validation); false when a control failed validation. Needs bound controls.
    bool UpdateData(bool bSaveAndValidate = true);
    // Closes the window with `result`.
    void EndDialog(int result);
    // The controls while the window is open, null otherwise.
    ControlSet* BoundControls() const { return m_controls; }

protected:
    // Fills the controls (exchange into them); true leaves the focus to the window.
    virtual bool OnInitDialog();
    // Default button: exchange from the controls, and on success end with IDOK.
    virtual void OnOK();
    // Cancel, Escape, close box: end with IDCANCEL.
    virtual void OnCancel();
    // Any other notification.
    virtual void OnControlEvent(int /*id*/, ControlEvent /*event*/) {}
    // The member-by-member exchange; its order decides which control fails first.
    virtual void DoDataExchange(CDataExchange& dx) = 0;

private:
    int m_templateId;
    ControlSet* m_controls = nullptr;
};
