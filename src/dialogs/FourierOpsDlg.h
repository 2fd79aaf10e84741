#pragma once

#include <array>
#include <string>

#include "dialogs/Dialog.h"
#include "dialogs/ResourceIds.h"
#include "dialogs/Settings.h"

// The radio buttons of the operations 0 to 6, in template order.
inline constexpr std::array<int, 7> kOperationRadios = {IDC_OP_FOURIER, IDC_OP_R,        IDC_OP_R2,
                                                        IDC_OP_R3,      IDC_OP_E,        IDC_OP_CONSTANT,
                                                        IDC_OP_AMPLIFICATION};

// "Fourier Operations": picks the operation and its parameter for one
// OperationSettings record (the document's current one or a queue slot).
class CFourierOpsDlg : public CDialog {
public:
    CFourierOpsDlg() : CDialog(IDD_FOURIER_OPS) {}

    // Copies the record into the members; "Present" or "Not Present" from its flag.
    void LoadOperation(const OperationSettings& settings);
    // Writes the operation and the five parameters back; nothing else.
    void StoreOperation(OperationSettings& settings) const;
    // Any of the seven radio buttons: exchange from the controls (re-applies the enabling).
    void OnOperationClicked();

    int m_nOperation = 0;  // 0 to 6, -1 when no radio button is checked
    double m_dParamR = 0;
    double m_dParamR2 = 0;
    double m_dParamR3 = 0;
    double m_dParamE = 0;
    double m_dAmplification = 0;
    std::string m_strTimeFourier;
    std::string m_strTimeR;
    std::string m_strTimeR2;
    std::string m_strTimeR3;
    std::string m_strTimeE;
    std::string m_strTimeConstant;
    std::string m_strTimeAmplification;
    std::string m_strPresent;  // "Present" / "Not Present"

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnControlEvent(int id, ControlEvent event) override;

private:
    // Only the parameter edit of the chosen operation is enabled.
    void ApplyEnabling();
};

// Shows the dialog loaded from `settings`; on Okay stores the choice back and returns true.
bool EditOperation(OperationSettings& settings);
