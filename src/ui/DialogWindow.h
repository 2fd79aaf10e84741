#pragma once

#include <functional>
#include <map>

#include <QDialog>

#include "dialogs/DialogTemplate.h"
#include "platform/ModalDialog.h"
#include "ui/DialogUnits.h"

class QButtonGroup;

// A dialog's window built from its template: one widget per control, placed in
// dialog units, in the template's tab order. What the user does to a control
// is forwarded to the dialog's logic as its notification; Escape and the close
// box arrive there as a click on IDCANCEL, so the logic decides whether the
// window closes.
class DialogWindow : public QDialog {
    Q_OBJECT

public:
    explicit DialogWindow(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

    const DialogTemplate& Template() const { return m_template; }
    const DialogBaseUnits& BaseUnits() const { return m_units; }
    // The widget of control `id`; null when the template has no such control.
    QWidget* Control(int id) const;
    // The id of a control's widget (or of a widget inside it); kNoControlId for others.
    int ControlId(const QWidget* widget) const;
    // The exclusive run of radio buttons that `id` belongs to; null for other controls.
    QButtonGroup* RadioGroupOf(int id) const;

    // The dialog that the user's actions go to (null: none, Escape closes the window).
    void SetReceiver(ModalDialog* dialog) { m_receiver = dialog; }

    // Runs the window modally for `dialog`: Begin, the user's actions until the
    // dialog ends, Finish. `beforeRun` is called once the controls are filled,
    // just before the window shows. Returns the result the dialog ended with.
    int RunModal(ModalDialog& dialog, const std::function<void(QDialog&)>& beforeRun = {});
    // Closes the window; the modal run returns `result`.
    void EndWith(int result);
    // Gives the focus to the first control in tab order that can take it.
    void FocusFirstControl();

protected:
    // Escape and the close box: a click on IDCANCEL for the dialog to handle.
    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control's rectangle in pixels, widened where its text needs it.
    QRect FittedGeometry(QWidget* widget, const ControlTemplate& control) const;
    QWidget* MakeControl(const ControlTemplate& control);
    QWidget* MakeStatic(const ControlTemplate& control);
    QWidget* MakeEdit(const ControlTemplate& control);
    QWidget* MakeRadio(const ControlTemplate& control);
    QWidget* MakeButton(const ControlTemplate& control);
    QWidget* MakeListBox(const ControlTemplate& control);
    QWidget* MakeTrackbar(const ControlTemplate& control);
    QWidget* MakeIcon(const ControlTemplate& control);
    void Notify(int id, ControlEvent event);
    void NotifyTrackbarsPainted();

    const DialogTemplate& m_template;
    DialogBaseUnits m_units;
    std::map<int, QWidget*> m_controls;          // owned by the window, as Qt's children
    std::map<int, QButtonGroup*> m_radioGroups;  // by radio id; owned by the window
    QButtonGroup* m_currentRun = nullptr;        // the run the next radio button joins
    ModalDialog* m_receiver = nullptr;
    bool m_ended = false;
    bool m_shownOnce = false;
    int m_result = IDCANCEL;
};
