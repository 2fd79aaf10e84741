#include "platform/ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace {

// Distinguishes the temporary files of one process.
unsigned g_serial = 0;

// Tries this many names before giving up on a folder full of leftovers.
constexpr int kNameAttempts = 100;
// Longest chain of symbolic links followed, as the system's own limit.
constexpr int kMaxLinks = 40;

// The file a chain of symbolic links ends at (which may not exist yet).
std::string FollowLinks(std::string path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = link.is_absolute() ? link.string() : (std::filesystem::path(path).parent_path() / link).string();
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A short name in `folder`, so that targets with names of up to 255 bytes work.
std::string TemporaryName(const std::string& folder) {
    return folder + "/.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_serial++);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target, bool anonymousTemporary)
    : m_requested(std::move(target)), m_allowAnonymous(anonymousTemporary) {}

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open() {
    Discard();
    m_refusal.clear();
    m_target = FollowLinks(m_requested);
    if (!CheckTarget()) {
        return false;
    }
    const int fd = CreateTemporary();
    if (fd < 0) {
        return false;
    }
    if (m_keepMode && ::fchmod(fd, m_mode) != 0) {
        ::close(fd);
        Discard();
        return false;
    }
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
        ::close(fd);
        Discard();
        return false;
    }
    return true;
}

// An existing target must be a regular file that may be written.
bool ReplacingFile::CheckTarget() {
    struct stat info {};
    m_keepMode = false;
    if (::stat(m_target.c_str(), &info) != 0) {
        return errno == ENOENT;  // a new file; a missing folder fails when creating
    }
    if (!S_ISREG(info.st_mode)) {
        m_refusal = "not a regular file";
        return false;
    }
    // Nobody-may-write counts too: the superuser passes the access test on a 0444 file.
    if (::access(m_target.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0) {
        m_refusal = "the file is read-only";
        return false;
    }
    m_keepMode = true;
    m_mode = info.st_mode & 07777;
    return true;
}

// The descriptor of a new temporary file in the target's folder, or −1.
int ReplacingFile::CreateTemporary() {
    const std::string folder = FolderOf(m_target);
    // 0666 and the process's umask give the permissions an ordinary new file gets.
    if (m_allowAnonymous) {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return fd;
        }
        // Only a file system without unnamed files falls back; other errors stand.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return -1;
        }
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(folder);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_temporary = std::move(name);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

bool ReplacingFile::Commit() {
    if (m_file == nullptr) {
        return false;
    }
    const bool written = std::fflush(m_file) == 0 && std::ferror(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    // An unnamed file is linked in while its descriptor is still open.
    const bool named = written && (!m_temporary.empty() || Publish());
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!named || !closed || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

// Gives the unnamed temporary file a short name in the target's folder.
bool ReplacingFile::Publish() {
    const std::string descriptor = "/proc/self/fd/" + std::to_string(::fileno(m_file));
    const std::string folder = FolderOf(m_target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(folder);
        if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(::fileno(m_file), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
            m_temporary = std::move(name);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

void ReplacingFile::Discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        std::remove(m_temporary.c_str());
        m_temporary.clear();
    }
}
