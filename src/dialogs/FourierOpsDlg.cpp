/*
 * Edits one OperationSettings record through the Fourier Operations dialog. EditOperation loads
 * the record into the members and runs the dialog modally. Only on IDOK does it store the choice
 * back. Each exchange goes through DoDataExchange, which also enables only the parameter edit of
 * the checked operation. Clicking any operation radio triggers a saving exchange, so the enabling
 * follows the click.
 */
#include "dialogs/FourierOpsDlg.h"

#include <algorithm>

#include "dialogs/DataExchange.h"

namespace {

// Bounds of the distribution parameters.
constexpr double kMinDistributionParam = 0.0;
constexpr double kMaxDistributionParam = 1000.0;
constexpr double kMinExponentialParam = 0.01;
constexpr double kMaxExponentialParam = 100000000.0;

// The parameter edit of each operation that has one.
struct OperationEdit {
    int operation;
    int edit;
};
// Operations 0 and 5 have no entry, so choosing either disables all five parameter edits;
// m_nOperation of -1 does the same.
constexpr OperationEdit kOperationEdits[] = {
    {1, IDC_PARAM_R}, {2, IDC_PARAM_R2}, {3, IDC_PARAM_R3}, {4, IDC_PARAM_E}, {6, IDC_AMPLIFICATION},
};

}  // namespace

void CFourierOpsDlg::LoadOperation(const OperationSettings& settings) {
    m_strTimeConstant = settings.strTimeConstant;
    m_strTimeR = settings.strTimeR;
    m_strTimeR2 = settings.strTimeR2;
    m_strTimeR3 = settings.strTimeR3;
    m_strTimeE = settings.strTimeE;
    m_strTimeFourier = settings.strTimeFourier;
    m_strTimeAmplification = settings.strTimeAmplification;
    m_dParamR = settings.dParamR;
    m_dParamR2 = settings.dParamR2;
    m_dParamR3 = settings.dParamR3;
    m_dParamE = settings.dParamE;
    m_dAmplification = settings.dAmplification;
    m_nOperation = settings.nOperation;
    // The flag becomes display text only; StoreOperation does not turn it back into the flag.
    m_strPresent = settings.bTransformPresent ? "Present" : "Not Present";
}

void CFourierOpsDlg::StoreOperation(OperationSettings& settings) const {
    settings.dParamR = m_dParamR;
    settings.dParamR2 = m_dParamR2;
    settings.dParamR3 = m_dParamR3;
    settings.dParamE = m_dParamE;
    settings.dAmplification = m_dAmplification;
    settings.nOperation = m_nOperation;
}

void CFourierOpsDlg::OnOperationClicked() {
    // A saving exchange also validates the parameter edits; if one holds a bad value, its message
    // shows and the enabling is left as it was.
    UpdateData(true);
}

void CFourierOpsDlg::OnControlEvent(int id, ControlEvent event) {
    if (event == ControlEvent::Clicked && std::ranges::find(kOperationRadios, id) != kOperationRadios.end()) {
        OnOperationClicked();
    }
}

void CFourierOpsDlg::DoDataExchange(CDataExchange& dx) {
    // The radio group is exchanged first, so m_nOperation is current when ApplyEnabling runs at
    // the end.
    DDX_Radio(dx, kOperationRadios, m_nOperation);
    DDX_Text(dx, IDC_PARAM_R, m_dParamR);
    // Each range check follows its own edit, so a failure focuses that edit; the amplification
    // edit has no range check.
    DDV_MinMaxDouble(dx, m_dParamR, kMinDistributionParam, kMaxDistributionParam);
    DDX_Text(dx, IDC_PARAM_R2, m_dParamR2);
    DDV_MinMaxDouble(dx, m_dParamR2, kMinDistributionParam, kMaxDistributionParam);
    DDX_Text(dx, IDC_TIME_CONSTANT, m_strTimeConstant);
    DDX_Text(dx, IDC_TIME_FOURIER, m_strTimeFourier);
    DDX_Text(dx, IDC_PRESENT, m_strPresent);
    DDX_Text(dx, IDC_TIME_R, m_strTimeR);
    DDX_Text(dx, IDC_TIME_R2, m_strTimeR2);
    DDX_Text(dx, IDC_PARAM_R3, m_dParamR3);
    DDV_MinMaxDouble(dx, m_dParamR3, kMinDistributionParam, kMaxDistributionParam);
    DDX_Text(dx, IDC_TIME_R3, m_strTimeR3);
    DDX_Text(dx, IDC_PARAM_E, m_dParamE);
    DDV_MinMaxDouble(dx, m_dParamE, kMinExponentialParam, kMaxExponentialParam);
    DDX_Text(dx, IDC_TIME_E, m_strTimeE);
    DDX_Text(dx, IDC_AMPLIFICATION, m_dAmplification);
    DDX_Text(dx, IDC_TIME_AMPLIFICATION, m_strTimeAmplification);
    // After a failure the enabling is not touched, since the members are only partly exchanged.
    if (!dx.Failed()) {
        ApplyEnabling();
    }
}

void CFourierOpsDlg::ApplyEnabling() {
    ControlSet* controls = BoundControls();
    if (controls == nullptr) {
        return;
    }
    for (const OperationEdit& entry : kOperationEdits) {
        controls->Enable(entry.edit, entry.operation == m_nOperation);
    }
}

bool EditOperation(OperationSettings& settings) {
    CFourierOpsDlg dialog;
    dialog.LoadOperation(settings);
    // Only IDOK stores; on cancel the record is left as it was.
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    dialog.StoreOperation(settings);
    return true;
}
