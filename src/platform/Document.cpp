/*
 * Keeps a document's path, title and modified flag, and passes recent-file and repaint requests to
 * the current shell.
 */
#include "platform/Document.h"

#include "platform/Shell.h"

bool CDocument::OnNewDocument() {
    m_strPathName.clear();
    m_strTitle = "Untitled";
    m_bModified = false;
    return true;
}

void CDocument::SetPathName(const std::string& path, bool addToRecentFiles) {
    m_strPathName = path;
    const std::size_t slash = path.find_last_of('/');
    // Without a slash the whole path is the title; "/pics/a.jpg" gives "a.jpg".
    m_strTitle = slash == std::string::npos ? path : path.substr(slash + 1);
    if (addToRecentFiles) {
        CurrentShell().AddToRecentFileList(path);
    }
}

void CDocument::UpdateAllViews() {
    CurrentShell().UpdateAllViews(this);
}
