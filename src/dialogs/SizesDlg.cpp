/*
 * Lists candidate picture sizes, one line each, and records which line was chosen when the user
 * presses OK. The dialog keeps its own copy of the candidates. AskSizeChoice turns a run of the
 * dialog into a SizeChoice, and SizesDialogChoice hands that function over as a
 * SizeChoiceFunction.
 */
#include "dialogs/SizesDlg.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/DataExchange.h"

// The clamp keeps the span inside the candidate array: a negative count gives no lines, and one
// above kMaxSizeCandidates is cut to it.
CSizesDlg::CSizesDlg()
    : CSizesDlg(std::span<const CSize>(g_SizeCandidates.data(),
                                       static_cast<std::size_t>(std::clamp(g_nSizeCandidates, 0, kMaxSizeCandidates)))) {}

CSizesDlg::CSizesDlg(std::span<const CSize> candidates)
    : CDialog(IDD_SIZES), m_candidates(candidates.begin(), candidates.end()) {}

std::string SizeLine(CSize size) {
    char text[64];
    // Example: a size of 512 × 256 gives the line "X, 512, Y= 256".
    std::snprintf(text, sizeof text, "X, %i, Y= %i", size.cx, size.cy);
    return text;
}

void CSizesDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_SIZE_LIST, m_listSizes);
}

bool CSizesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const CSize& size : m_candidates) {
        m_listSizes.AddString(SizeLine(size));
    }
    // No line starts selected, so OK without a click records -1.
    m_listSizes.SetCurSel(-1);
    return true;
}

void CSizesDlg::OnOK() {
    UpdateData(true);
    m_nSelection = m_listSizes.GetCurSel();
    CDialog::OnOK();
}

void CSizesDlg::OnControlEvent(int id, ControlEvent event) {
    if (id != IDC_SIZE_LIST) {
        return;
    }
    if (event == ControlEvent::DoubleClicked) {
        OnOK();
    } else if (event == ControlEvent::SelectionChanged) {
        UpdateData(true);
    }
}

SizeChoice AskSizeChoice(std::span<const CSize> candidates) {
    CSizesDlg dialog(candidates);
    if (dialog.DoModal() != IDOK) {
        // Cancel gives {false, -1}. OK gives true with the chosen line's index, which is -1 when
        // no line was chosen.
        return {false, -1};
    }
    return {true, dialog.m_nSelection};
}

SizeChoiceFunction SizesDialogChoice() {
    return AskSizeChoice;
}
