#pragma once

#include <span>
#include <string>
#include <vector>

#include "dialogs/Controls.h"
#include "dialogs/Dialog.h"
#include "dialogs/ResourceIds.h"
#include "fourier/SizeRule.h"
#include "platform/Types.h"

// "Dialog Sizes New Picture": offers the accepted sizes a picture can be cut
// to, in the order given (largest area first), and returns the chosen index.
class CSizesDlg : public CDialog {
public:
    // Offers the size rule's current candidates (g_SizeCandidates).
    CSizesDlg();
    // Offers `candidates`.
    explicit CSizesDlg(std::span<const CSize> candidates);

    CListBox m_listSizes;   // list 138
    int m_nSelection = -1;  // line selected at OK, -1 when none

protected:
    void DoDataExchange(CDataExchange& dx) override;
    // One line per candidate, none selected.
    bool OnInitDialog() override;
    // Records the selected line, then ends with IDOK.
    void OnOK() override;
    // Double click chooses; a selection change only exchanges.
    void OnControlEvent(int id, ControlEvent event) override;

private:
    std::vector<CSize> m_candidates;
};

// The list line for one candidate size.
std::string SizeLine(CSize size);

// Asks the user through the sizes dialog: OK with a line gives its index, OK
// without one keeps the best candidate, Cancel refuses the picture.
SizeChoice AskSizeChoice(std::span<const CSize> candidates);

// AskSizeChoice in the form the size rule takes.
SizeChoiceFunction SizesDialogChoice();
