#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

// A file written beside its target and put in its place only when complete, so
// that a failed save never destroys the file it was meant to replace.
//
//   ReplacingFile out(path);
//   if (!out.Open()) ...                  // refused, or no temporary file could be made
//   write through out.Stream() ...
//   if (!out.Commit()) ...                // flushed, synced and renamed over path
//
// Until Commit succeeds, the target is untouched; a file that is not committed
// (a failed write, an early return) is removed when the object ends. The
// temporary file has no name until Commit where the system allows (so a killed
// process leaves nothing behind), else a short unique one. A symbolic link is
// followed and the file it names replaced; the replacement keeps the permission
// bits of the file it replaces. A target the user may not write (or that nobody
// may, like a 0444 file) and a target that is not a regular file are refused.
class ReplacingFile {
public:
    // `anonymousTemporary` false always uses a named temporary, the fallback.
    explicit ReplacingFile(std::string target, bool anonymousTemporary = true);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates a new, empty temporary file in the target's folder. False when the
    // target is refused or no file can be made there (a missing folder, no permission).
    bool Open();

    // The open temporary file; null before Open or after Commit.
    std::FILE* Stream() const { return m_file; }

    // Flushes the temporary file, syncs it to the disk, gives it its name and
    // renames it over the target. False after any write or rename error; the
    // temporary file is then removed and the target stays as it was.
    bool Commit();

    // Why Open refused the target ("the file is read-only", "not a regular file");
    // empty when it did not: the reason to show with the caller's message.
    const std::string& Refusal() const { return m_refusal; }

private:
    bool CheckTarget();
    int CreateTemporary();
    bool Publish();
    void Discard();

    std::string m_requested;  // the path as given
    std::string m_target;     // the file replaced, symbolic links followed
    std::string m_temporary;  // name of the temporary file; empty while it has none
    std::string m_refusal;
    std::FILE* m_file = nullptr;
    bool m_allowAnonymous = true;
    bool m_keepMode = false;  // the target exists: its permission bits carry over
    mode_t m_mode = 0;
};
