#pragma once

#include "dialogs/Controls.h"
#include "dialogs/Dialog.h"
#include "dialogs/ResourceIds.h"
#include "dialogs/Settings.h"

// Ranges of the four trackbars, and the distance between their tick marks.
inline constexpr int kLightMin = -100;
inline constexpr int kLightMax = 100;
inline constexpr int kContrastMin = 0;
inline constexpr int kContrastMax = 200;
inline constexpr int kGammaMin = 0;
inline constexpr int kGammaMax = 100;
inline constexpr int kResultPosMin = 0;
inline constexpr int kResultPosMax = 100;
inline constexpr int kColorTickFrequency = 10;

// "Dialog Color": edits the colour settings of the active document live. Every
// change of an edit (on leaving it) or a trackbar reaches the document at once
// and rebuilds its Result, so the picture follows the controls.
class CColorDlg : public CDialog {
public:
    CColorDlg() : CDialog(IDD_COLOR) {}

    // Copies a record into the members (the blend as its trackbar position).
    void LoadSettings(const ColorSettings& settings);
    // Writes the members into `settings`; true when any of the ten values changed.
    bool StoreSettings(ColorSettings& settings) const;
    // Controls → members, then into the active document, rebuilding its Result on a change.
    void ApplySettings();
    // Set Original: the neutral values, applied.
    void OnSetOriginal();

    CSliderCtrl m_sliderResult;    // 121
    CSliderCtrl m_sliderLight;     // 122
    CSliderCtrl m_sliderContrast;  // 123
    CSliderCtrl m_sliderGamma;     // 124
    int m_nAverageRed = 0;         // edit 103
    int m_nAverageGreen = 0;       // edit 105
    int m_nAverageBlue = 0;        // edit 106
    int m_nVariationRed = 100;     // edit 107
    int m_nVariationGreen = 100;   // edit 108
    int m_nVariationBlue = 100;    // edit 109
    int m_nLight = 0;              // position of 122
    int m_nContrast = 100;         // position of 123
    int m_nGamma = 50;             // position of 124
    int m_nResultPos = 0;          // position of 121: 100 − the Result's share
    bool m_bApplied = false;       // some apply reached a document

protected:
    // Trackbars first, then the edits, without range validation.
    void DoDataExchange(CDataExchange& dx) override;
    // Fills the controls, sets the trackbars' ranges, ticks and positions.
    bool OnInitDialog() override;
    void OnControlEvent(int id, ControlEvent event) override;
};
