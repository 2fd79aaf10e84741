#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ModalDialog.h"

// The controls of a dialog that is never shown: enough state for the command
// line to act as the user (select a line, press a button) and read the result.
class HeadlessControls : public ControlSet {
public:
    std::string GetText(int id) const override;
    void SetText(int id, std::string_view text) override;
    void SetTextLimit(int, int) override {}
    bool IsChecked(int id) const override;
    void SetChecked(int id, bool checked) override;
    int GetLineCount(int id) const override;
    std::string GetLine(int id, int index) const override;
    int AddLine(int id, std::string_view text) override;
    void DeleteLine(int id, int index) override;
    void ClearLines(int id) override;
    int GetSelection(int id) const override;
    void SetSelection(int id, int index) override;
    void SetSliderRange(int, int, int) override {}
    void SetSliderTicks(int, int) override {}
    int GetSliderPosition(int id) const override;
    void SetSliderPosition(int id, int position) override;
    void Enable(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void SetFocus(int) override {}
    void SetDefaultButton(int) override {}
    void EndDialog(int result) override { m_result = result; }

    // The result the dialog ended with; 0 while it is open.
    int Result() const { return m_result; }

private:
    std::map<int, std::string> m_texts;
    std::map<int, bool> m_checked;
    std::map<int, std::vector<std::string>> m_lines;
    std::map<int, int> m_selection;
    std::map<int, int> m_sliders;
    std::map<int, bool> m_enabled;
    int m_result = 0;
};
