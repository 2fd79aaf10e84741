#pragma once

#include <string>

// The framework's share of a document: its path name, title and modified flag,
// and the way to its views. Documents of the program derive from it.
class CDocument {
public:
    CDocument() = default;
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // A new, empty document; true.
    virtual bool OnNewDocument();
    // Loads the document from a file; true on success.
    virtual bool OnOpenDocument(const std::string& path) = 0;
    // Writes the document to a file; true on success.
    virtual bool OnSaveDocument(const std::string& path) = 0;

    // The file the document belongs to; empty for a new document.
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path name and the title (the name without folder); optionally adds it to the recent files.
    void SetPathName(const std::string& path, bool addToRecentFiles = true);
    // The text shown in the document's window captions.
    const std::string& GetTitle() const { return m_strTitle; }
    // Sets the title alone.
    void SetTitle(const std::string& title) { m_strTitle = title; }

    // Whether closing should offer to save.
    bool IsModified() const { return m_bModified; }
    // Sets or clears the modified flag.
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Asks every view of this document to repaint.
    void UpdateAllViews();

private:
    std::string m_strPathName;
    std::string m_strTitle;
    bool m_bModified = false;
};
