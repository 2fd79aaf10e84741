// CDibDoc: the dialogs the document shows.
#include "dialogs/FourierOpsDlg.h"
#include "dialogs/FrequencyDlg.h"
#include "dialogs/SizesDlg.h"
#include "document/DibDoc.h"

bool CDibDoc::AskOperation() {
    return EditOperation(m_OpSettings);
}

bool CDibDoc::AskFrequency(int& x, int& y, CSize limit) {
    CFrequencyDlg dialog;
    dialog.m_nFreqX = x;
    dialog.m_nFreqY = y;
    dialog.m_sizeLimit = limit;
    // On cancel x and y keep the values they came in with; only an accepted dialog writes the
    // edited pair back.
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    x = dialog.m_nFreqX;
    y = dialog.m_nFreqY;
    return true;
}

bool CDibDoc::AskRepetitions(int& count) {
    CFrequencyDlg dialog;
    dialog.m_nFreqX = count;
    // The frequency dialog is reused for a single count: X carries it within the repetition
    // bounds, and Y is pinned to zero and never read back.
    dialog.SetRangeX(kMinRepetitions, kMaxRepetitions);
    dialog.SetRangeY(0, 0);
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    count = dialog.m_nFreqX;
    return true;
}

SizeChoice CDibDoc::AskPictureSize(std::span<const CSize> candidates) {
    return AskSizeChoice(candidates);
}
