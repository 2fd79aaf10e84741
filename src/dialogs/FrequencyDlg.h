#pragma once

#include <string>

#include "dialogs/Dialog.h"
#include "dialogs/ResourceIds.h"
#include "platform/Types.h"

// Repetition counts the timing test accepts in the Frequency X field.
inline constexpr int kMinRepetitions = 1;
inline constexpr int kMaxRepetitions = 1000000;

// "Dialog Number": two integers checked against ranges the caller gives. By
// default the ranges come from m_sizeLimit (a frequency of a transform with
// that half size, -cx .. cx-1 and -cy .. cy-1); SetRangeX/SetRangeY replace
// them for other uses, such as a repetition count.
class CFrequencyDlg : public CDialog {
public:
    CFrequencyDlg() : CDialog(IDD_FREQUENCY) {}

    // Accepts minimum ≤ Frequency X ≤ maximum instead of the m_sizeLimit range.
    void SetRangeX(int minimum, int maximum);
    // Accepts minimum ≤ Frequency Y ≤ maximum instead of the m_sizeLimit range.
    void SetRangeY(int minimum, int maximum);
    // Both members lie in their ranges.
    bool InRange() const;
    // The message shown when they do not.
    std::string RangeMessage() const;

    int m_nFreqX = 0;    // edit 139
    int m_nFreqY = 0;    // edit 140
    CSize m_sizeLimit;   // half width and height of the transform

protected:
    void DoDataExchange(CDataExchange& dx) override;
    // Exchange, range check, then the base OK or the range message.
    void OnOK() override;

private:
    struct Range {
        bool set = false;
        int minimum = 0;
        int maximum = 0;
    };
    // The inclusive range in force for one axis.
    static Range Effective(const Range& explicitRange, int halfSize);

    Range m_rangeX;
    Range m_rangeY;
};
