/*
 * Shows one dialog template on its own for the --show-dialog option. Dialogs that have their own
 * class are run on sample values by ShowWithLogic. Any other template known to the program's
 * resources opens as a bare PreviewDlg, with its controls as the template defines them. An id
 * without a template instead lists the known ids on standard error.
 */
#include "ui/DialogPreview.h"

#include <array>
#include <cstdio>
#include <string>

#include "dialogs/AboutDlg.h"
#include "dialogs/Dialog.h"
#include "dialogs/FourierOpsDlg.h"
#include "dialogs/FrequencyDlg.h"
#include "dialogs/QueueDlg.h"
#include "dialogs/ResourceIds.h"
#include "dialogs/SizesDlg.h"
#include "platform/Shell.h"
#include "ui/ProgramResources.h"

namespace {

// A dialog without logic: its controls as the template leaves them; Okay and
// Cancel close it.
class PreviewDlg : public CDialog {
public:
    explicit PreviewDlg(int templateId) : CDialog(templateId) {}

protected:
    // Nothing is exchanged, so the controls keep their template values and nothing is read back.
    void DoDataExchange(CDataExchange&) override {}
};

// A queue of its own for the queue dialog to edit while it is looked at.
class PreviewQueue final : public QueueOwner {
public:
    // Two slots get suffixes and the second gets an operation, so the queue dialog has entries to
    // show; the other eight keep their defaults.
    PreviewQueue() {
        m_slots[0].strSuffix = "_a";
        m_slots[1].strSuffix = "_b";
        m_slots[1].nOperation = 4;
    }
    std::span<OperationSettings> QueueSlots() override { return m_slots; }
    void SetOutputFormat(int) override {}

private:
    std::array<OperationSettings, 10> m_slots;
};

// Runs the dialog's own logic on sample settings, so it looks and behaves as in use.
bool ShowWithLogic(int templateId) {
    switch (templateId) {
        case IDD_ABOUTBOX: {
            CAboutDlg dialog;
            dialog.DoModal();
            return true;
        }
        case IDD_FOURIER_OPS: {
            OperationSettings settings;
            settings.nOperation = 1;
            settings.strTimeFourier = "00 : 00 : 03";
            EditOperation(settings);
            return true;
        }
        case IDD_FREQUENCY: {
            CFrequencyDlg dialog;
            dialog.m_nFreqX = 1;
            dialog.m_sizeLimit = {128, 64};
            dialog.DoModal();
            return true;
        }
        case IDD_SIZES: {
            const CSize candidates[] = {{640, 480}, {480, 640}, {600, 450}, {320, 240}};
            CSizesDlg dialog(candidates);
            dialog.DoModal();
            return true;
        }
        case IDD_QUEUE: {
            PreviewQueue queue;
            CQueueDlg dialog(&queue);
            dialog.DoModal();
            return true;
        }
        // Templates without a case here fall back to the bare preview.
        default: return false;
    }
}

}  // namespace

int ShowDialogPreview(int templateId) {
    const DialogTemplates& templates = ProgramDialogTemplates();
    if (templates.Find(templateId) == nullptr) {
        std::string ids;
        for (const DialogTemplate& dialog : templates.dialogs) {
            ids += ' ' + std::to_string(dialog.id);
        }
        std::fprintf(stderr, "ondulix: no dialog %d; the dialogs are:%s\n", templateId, ids.c_str());
        // Exit status 2 is for an unknown id; 0 is returned whichever button closed the dialog.
        return 2;
    }
    if (!ShowWithLogic(templateId)) {
        PreviewDlg dialog(templateId);
        dialog.DoModal();
    }
    return 0;
}
