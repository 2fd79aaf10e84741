#pragma once

#include <cstdio>
#include <string>

// A file written beside its target and put in its place only when complete, so
// that a failed save never destroys the file it was meant to replace.
//
//   ReplacingFile out(path);
//   if (!out.Open()) ...                  // the temporary file could not be made
//   write through out.Stream() ...
//   if (!out.Commit()) ...                // flushed, synced and renamed over path
//
// Until Commit succeeds, the target is untouched; a file that is not committed
// (a failed write, an early return) is removed when the object ends.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates a new, empty temporary file in the target's folder. False when no
    // file can be made there (a missing folder, no permission).
    bool Open();

    // The open temporary file; null before Open or after Commit.
    std::FILE* Stream() const { return m_file; }

    // The temporary file's path (empty before Open).
    const std::string& TemporaryPath() const { return m_temporary; }

    // Flushes and closes the temporary file, syncs it to the disk and renames it
    // over the target. False after any write or rename error; the temporary
    // file is then removed and the target stays as it was.
    bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temporary;
    std::FILE* m_file = nullptr;
};
