/*
 * Gives tests a private temporary folder, whole-file read and write helpers, a buffer with no
 * spare bytes past its end, and the corpora location fixed by the build.
 */
#include "support/TestFiles.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::atomic<unsigned> g_folderSerial{0};

}  // namespace

TempFolder::TempFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        // The process id keeps parallel test processes apart, and the serial keeps folders of one
        // process apart. If the name already exists, create_directory returns false and the loop
        // tries the next serial.
        m_root = base / ("ondulix-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_folderSerial++));
        if (std::filesystem::create_directory(m_root)) {
            return;
        }
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_root, ignored);
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_root)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration order is unspecified, hence the sort.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

ExactBytes::ExactBytes(std::span<const std::uint8_t> bytes)
    : m_data(new std::uint8_t[bytes.size()]), m_size(bytes.size()) {
    // An empty span may carry a null pointer, so the copy is skipped for it.
    if (!bytes.empty()) {
        std::memcpy(m_data.get(), bytes.data(), bytes.size());
    }
}

std::filesystem::path CorporaDir() {
    // Both macros come from the build's compile definitions.
    return ONDULIX_CORPORA_DIR;
}

bool CorporaRequired() {
    return ONDULIX_REQUIRE_CORPORA;
}
