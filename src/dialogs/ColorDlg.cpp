/*
 * Edits colour settings held in integer members, loading them from and storing them into a
 * ColorSettings record. The six edits move through DoDataExchange, while the four trackbars are
 * read directly in ApplySettings. Leaving an edit, moving a trackbar and clicking Set Original all
 * end in ApplySettings. It stores into the active document's record, reruns the colour operation
 * only when a value changed, and then updates the views. The blend is kept inverted: trackbar
 * position equals 100 minus the Result's percentage.
 */
#include "dialogs/ColorDlg.h"

#include "dialogs/ColorOwner.h"
#include "dialogs/DataExchange.h"
#include "platform/Document.h"
#include "platform/Shell.h"

namespace {

// The blend trackbar runs from the Result (top, 0) to the Original (bottom, 100).
constexpr int kFullShare = 100;

// Neutral values of Set Original.
constexpr int kNeutralAverage = 0;
// These neutral values equal the members' initial values.
constexpr int kNeutralVariation = 100;
constexpr int kNeutralLight = 0;
constexpr int kNeutralContrast = 100;
constexpr int kNeutralGamma = 50;
constexpr int kNeutralResultPos = 0;

}  // namespace

void CColorDlg::LoadSettings(const ColorSettings& s) {
    m_nAverageBlue = s.nAverageBlue;
    m_nVariationBlue = s.nVariationBlue;
    m_nAverageGreen = s.nAverageGreen;
    m_nVariationGreen = s.nVariationGreen;
    m_nAverageRed = s.nAverageRed;
    m_nVariationRed = s.nVariationRed;
    m_nLight = s.nLight;
    m_nContrast = s.nContrast;
    m_nGamma = s.nGamma;
    // Example: a Result share of 30 gives position 70, and StoreSettings turns 70 back into 30.
    m_nResultPos = kFullShare - s.nResultPercent;
}

bool CColorDlg::StoreSettings(ColorSettings& settings) const {
    // A copy of the old record is kept so the comparison with ColorSettings' operator== can report
    // whether anything changed; an unchanged record means no rebuild.
    const ColorSettings before = settings;
    settings.nAverageBlue = m_nAverageBlue;
    settings.nVariationBlue = m_nVariationBlue;
    settings.nAverageGreen = m_nAverageGreen;
    settings.nVariationGreen = m_nVariationGreen;
    settings.nAverageRed = m_nAverageRed;
    settings.nVariationRed = m_nVariationRed;
    settings.nLight = m_nLight;
    settings.nContrast = m_nContrast;
    settings.nGamma = m_nGamma;
    settings.nResultPercent = kFullShare - m_nResultPos;
    return !(settings == before);
}

// Light, contrast, gamma and blend are not exchanged as values here; ApplySettings reads them from
// the bound trackbars.
void CColorDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_SLIDER_RESULT, m_sliderResult);
    DDX_Control(dx, IDC_SLIDER_GAMMA, m_sliderGamma);
    DDX_Control(dx, IDC_SLIDER_LIGHT, m_sliderLight);
    DDX_Control(dx, IDC_SLIDER_CONTRAST, m_sliderContrast);
    DDX_Text(dx, IDC_AVERAGE_BLUE, m_nAverageBlue);
    DDX_Text(dx, IDC_VARIATION_BLUE, m_nVariationBlue);
    DDX_Text(dx, IDC_AVERAGE_GREEN, m_nAverageGreen);
    DDX_Text(dx, IDC_VARIATION_GREEN, m_nVariationGreen);
    DDX_Text(dx, IDC_AVERAGE_RED, m_nAverageRed);
    DDX_Text(dx, IDC_VARIATION_RED, m_nVariationRed);
}

bool CColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const struct {
        const CSliderCtrl& slider;
        int minimum, maximum, position;
    } sliders[] = {
        {m_sliderContrast, kContrastMin, kContrastMax, m_nContrast},
        {m_sliderLight, kLightMin, kLightMax, m_nLight},
        {m_sliderGamma, kGammaMin, kGammaMax, m_nGamma},
        {m_sliderResult, kResultPosMin, kResultPosMax, m_nResultPos},
    };
    for (const auto& s : sliders) {
        // Ranges come from the constants in the header, for example contrast 0 to 200 with a tick
        // spacing of 10. Positions come from the members.
        s.slider.SetRange(s.minimum, s.maximum);
        s.slider.SetTicFreq(kColorTickFrequency);
        s.slider.SetPos(s.position);
    }
    // No apply here: each trackbar's first painting, once the window shows, is one.
    return true;
}

void CColorDlg::ApplySettings() {
    // Without bound controls there is nothing to read, so nothing is applied.
    if (BoundControls() == nullptr) {
        return;
    }
    // A non-integer edit has been reported; the apply goes on with the members as they are.
    UpdateData(true);
    // Read after UpdateData, so the trackbar positions decide these four members.
    m_nContrast = m_sliderContrast.GetPos();
    m_nLight = m_sliderLight.GetPos();
    m_nGamma = m_sliderGamma.GetPos();
    m_nResultPos = m_sliderResult.GetPos();

    CDocument* document = FindActiveDocument();
    // With no active document the members are updated, but nothing is stored and m_bApplied stays
    // as it was.
    if (document == nullptr) {
        return;
    }
    auto* owner = dynamic_cast<ColorOwner*>(document);
    if (owner == nullptr) {
        ShowMessage("Sorry Null, No Doc");
        return;
    }
    // Set before the comparison, so it becomes true even when no value changed.
    m_bApplied = true;
    // The colour operation runs only on a change, but the views are updated either way.
    if (StoreSettings(owner->CurrentColorSettings())) {
        owner->RunColorOperation();
    }
    document->UpdateAllViews();
}

void CColorDlg::OnSetOriginal() {
    m_nAverageBlue = m_nAverageGreen = m_nAverageRed = kNeutralAverage;
    m_nVariationBlue = m_nVariationGreen = m_nVariationRed = kNeutralVariation;
    m_sliderResult.SetPos(kNeutralResultPos);
    m_sliderGamma.SetPos(kNeutralGamma);
    m_sliderLight.SetPos(kNeutralLight);
    m_sliderContrast.SetPos(kNeutralContrast);
    // Must come before ApplySettings: its UpdateData(true) would otherwise read the old edit texts
    // back over the neutral members.
    UpdateData(false);
    ApplySettings();
}

// Edits apply only on losing focus, not on each keystroke. Trackbars apply on SliderMoved and Set
// Original on a click; other ids and events are ignored.
void CColorDlg::OnControlEvent(int id, ControlEvent event) {
    switch (id) {
        case IDC_AVERAGE_RED:
        case IDC_AVERAGE_GREEN:
        case IDC_AVERAGE_BLUE:
        case IDC_VARIATION_RED:
        case IDC_VARIATION_GREEN:
        case IDC_VARIATION_BLUE:
            if (event == ControlEvent::EditLostFocus) {
                ApplySettings();
            }
            break;
        case IDC_SLIDER_RESULT:
        case IDC_SLIDER_LIGHT:
        case IDC_SLIDER_CONTRAST:
        case IDC_SLIDER_GAMMA:
            if (event == ControlEvent::SliderMoved) {
                ApplySettings();
            }
            break;
        case IDC_SET_ORIGINAL:
            if (event == ControlEvent::Clicked) {
                OnSetOriginal();
            }
            break;
        default: break;
    }
}
