/*
 * Fills in the About box's version at start-up; WithVersion adds the version to the end of the
 * text's first line.
 */
#include "dialogs/AboutDlg.h"

#include <algorithm>

bool CAboutDlg::OnInitDialog() {
    if (ControlSet* controls = BoundControls()) {
        controls->SetText(IDC_ABOUT_VERSION, WithVersion(controls->GetText(IDC_ABOUT_VERSION), ONDULIX_VERSION));
    }
    return CDialog::OnInitDialog();
}

std::string WithVersion(std::string_view text, std::string_view version) {
    // find gives npos when there is no newline, and min turns that into the text's size. So
    // "Name\nCredits" with "X" gives "Name X\nCredits", and "Name" gives "Name X".
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string result(text.substr(0, end));
    result += ' ';
    result += version;
    result += text.substr(end);
    return result;
}
