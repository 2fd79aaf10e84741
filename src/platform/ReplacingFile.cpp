#include "platform/ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

// Distinguishes the temporary files of one process.
unsigned g_serial = 0;

// Tries this many names before giving up on a folder full of leftovers.
constexpr int kNameAttempts = 100;

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : m_target(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open() {
    Discard();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = m_target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(g_serial++);
        // 0666 and the process's umask give the permissions an ordinary new file gets.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        m_file = ::fdopen(fd, "wb");
        m_temporary = std::move(name);
        if (m_file == nullptr) {
            ::close(fd);
            Discard();
            return false;
        }
        return true;
    }
    return false;
}

bool ReplacingFile::Commit() {
    if (m_file == nullptr) {
        return false;
    }
    bool written = std::fflush(m_file) == 0 && std::ferror(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    if (!written || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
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
