#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// A C standard file closed when it goes out of scope.
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for reading in binary mode when it is a regular file; null at once
// for anything else (a FIFO, a device, a folder), so that no read waits for a writer.
FilePtr OpenRegularFile(const std::string& path);
