#pragma once

#include "platform/ModalDialog.h"

class DialogWindow;
class QWidget;

// The controls of an open dialog window, over its widgets. Changes the dialog
// makes itself send no notification back (only the user's actions do); unknown
// ids and out-of-range lines are ignored, and read as empty or -1.
class WidgetControlSet : public ControlSet {
public:
    explicit WidgetControlSet(DialogWindow& window) : m_window(window) {}

    std::string GetText(int id) const override;
    void SetText(int id, std::string_view text) override;
    void SetTextLimit(int id, int limit) override;
    bool IsChecked(int id) const override;
    void SetChecked(int id, bool checked) override;
    int GetLineCount(int id) const override;
    std::string GetLine(int id, int index) const override;
    int AddLine(int id, std::string_view text) override;
    void DeleteLine(int id, int index) override;
    void ClearLines(int id) override;
    int GetSelection(int id) const override;
    void SetSelection(int id, int index) override;
    void SetSliderRange(int id, int minimum, int maximum) override;
    void SetSliderTicks(int id, int frequency) override;
    int GetSliderPosition(int id) const override;
    void SetSliderPosition(int id, int position) override;
    void Enable(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void SetFocus(int id) override;
    void SetDefaultButton(int id) override;
    void EndDialog(int result) override;

private:
    // The control's widget as `Widget`, null when absent or of another kind.
    template <typename Widget>
    Widget* As(int id) const;

    DialogWindow& m_window;
};
