/*
 * Asks for a pair of integer frequencies and closes only when both lie within their ranges. A
 * range set through SetRangeX or SetRangeY is used as given; otherwise it is derived from the
 * matching half of m_sizeLimit. When a value is out of range, one message lists both ranges.
 */
#include "dialogs/FrequencyDlg.h"

#include <cstdio>

#include "dialogs/DataExchange.h"
#include "platform/Shell.h"

void CFrequencyDlg::SetRangeX(int minimum, int maximum) {
    m_rangeX = {true, minimum, maximum};
}

void CFrequencyDlg::SetRangeY(int minimum, int maximum) {
    m_rangeY = {true, minimum, maximum};
}

CFrequencyDlg::Range CFrequencyDlg::Effective(const Range& explicitRange, int halfSize) {
    // Without an explicit range, a half size of 64 gives -64 to 63, exactly 128 values.
    return explicitRange.set ? explicitRange : Range{true, -halfSize, halfSize - 1};
}

bool CFrequencyDlg::InRange() const {
    const Range x = Effective(m_rangeX, m_sizeLimit.cx);
    const Range y = Effective(m_rangeY, m_sizeLimit.cy);
    return x.minimum <= m_nFreqX && m_nFreqX <= x.maximum && y.minimum <= m_nFreqY && m_nFreqY <= y.maximum;
}

std::string CFrequencyDlg::RangeMessage() const {
    const Range x = Effective(m_rangeX, m_sizeLimit.cx);
    const Range y = Effective(m_rangeY, m_sizeLimit.cy);
    char text[160];
    std::snprintf(text, sizeof text,
                  "Freq X must be between or equal to %i and %i\nFreq Y must be between or equal to %i and %i",
                  x.minimum, x.maximum, y.minimum, y.maximum);
    return text;
}

void CFrequencyDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, IDC_FREQ_X, m_nFreqX);
    DDX_Text(dx, IDC_FREQ_Y, m_nFreqY);
}

void CFrequencyDlg::OnOK() {
    // A field that is not an integer has already been reported; the range
    // check would only judge the value the user replaced.
    if (!UpdateData(true)) {
        return;
    }
    // Integers that parsed but lie outside a range get one message covering both axes, and the
    // dialog stays open.
    if (InRange()) {
        CDialog::OnOK();
    } else {
        ShowMessage(RangeMessage());
    }
}
