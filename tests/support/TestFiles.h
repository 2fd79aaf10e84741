#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A new, empty folder under the system's temporary folder, removed with all
// its content when the object ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of `name` inside the folder.
    std::string Path(const std::string& name) const { return (m_root / name).string(); }
    // The names of the entries now in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path m_root;
};

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// A heap copy of exactly these bytes and no more, so that AddressSanitizer
// reports any read past their end (a vector's spare capacity would hide it).
class ExactBytes {
public:
    explicit ExactBytes(std::span<const std::uint8_t> bytes);
    std::span<const std::uint8_t> Span() const { return {m_data.get(), m_size}; }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_size;
};

// The shared test corpora: ONDULIX_CORPORA_DIR as configured (by default the
// shared folder beside the source tree).
std::filesystem::path CorporaDir();

// Whether this build was configured to insist on the corpora (CI does).
bool CorporaRequired();

// Skips the current test, saying why, when the corpora are not there; fails it
// instead where the build requires them.
#define SKIP_WITHOUT_CORPORA()                                                                \
    do {                                                                                      \
        if (!std::filesystem::is_directory(CorporaDir())) {                                   \
            if (CorporaRequired()) {                                                          \
                FAIL() << "the shared corpora are missing at " << CorporaDir().string();      \
            }                                                                                 \
            GTEST_SKIP() << "the shared corpora are not at " << CorporaDir().string();        \
        }                                                                                     \
    } while (false)
