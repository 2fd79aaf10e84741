#pragma once

#include <string>
#include <string_view>

#include "dialogs/Dialog.h"
#include "dialogs/ResourceIds.h"

// The About box: the program's name, version and credits; Okay ends it.
class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

protected:
    // Puts this program's version behind the first line of the name text.
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& /*dx*/) override {}
};

// `text` with " <version>" added to the end of its first line.
std::string WithVersion(std::string_view text, std::string_view version);
