#include "ui/DialogPreview.h"

#include <cstdio>
#include <string>

#include "dialogs/AboutDlg.h"
#include "dialogs/Dialog.h"
#include "dialogs/ResourceIds.h"
#include "platform/Shell.h"
#include "ui/ProgramResources.h"

namespace {

// A dialog without logic: its controls as the template leaves them; Okay and
// Cancel close it.
class PreviewDlg : public CDialog {
public:
    explicit PreviewDlg(int templateId) : CDialog(templateId) {}

protected:
    void DoDataExchange(CDataExchange&) override {}
};

}  // namespace

int ShowDialogPreview(int templateId) {
    const DialogTemplates& templates = ProgramDialogTemplates();
    if (templates.Find(templateId) == nullptr) {
        std::string ids;
        for (const DialogTemplate& dialog : templates.dialogs) {
            ids += ' ' + std::to_string(dialog.id);
        }
        std::fprintf(stderr, "ondulix: no dialog %d; the dialogs are:%s\n", templateId, ids.c_str());
        return 2;
    }
    if (templateId == IDD_ABOUTBOX) {
        CAboutDlg about;  // with the version filled in
        about.DoModal();
    } else {
        PreviewDlg dialog(templateId);
        dialog.DoModal();
    }
    return 0;
}
