// Fuzz target: ReadBmpStream over bytes in memory, then the writer and the
// reader once more on what it accepted.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "FuzzSupport.h"
#include "picture/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UseQuietShell();
    const std::span<const std::uint8_t> bytes(data, size);
    HDIB dib;
    DibFacts facts;
    if (!ReadBmpStream(bytes, dib, facts)) {
        FUZZ_CHECK(dib.IsNull());
        return 0;
    }
    // The picture handed on: 24 bits, 40-byte header, positive size, all rows in the block.
    FUZZ_CHECK(facts.isInfoHeader && facts.bitCount == 24 && facts.colorTableBytes == 0);
    FUZZ_CHECK(facts.size.cx > 0 && facts.size.cy > 0);
    const std::uint64_t blockBytes = DibBlockSize24(facts.size.cx, facts.size.cy);
    FUZZ_CHECK(dib.Size() == blockBytes);

    // Read again into a block already in use: the same bytes.
    HDIB reused = HDIB::Allocate(blockBytes + 3);
    std::memset(reused.Lock(), 0x5A, reused.Size());
    DibFacts reusedFacts;
    FUZZ_CHECK(ReadBmpStream(bytes, reused, reusedFacts));
    FUZZ_CHECK(reused.Size() == blockBytes + 3);
    FUZZ_CHECK(std::memcmp(reused.Lock(), dib.Lock(), blockBytes) == 0);

    // Written and read back: the same picture.
    char* written = nullptr;
    std::size_t writtenSize = 0;
    std::FILE* out = open_memstream(&written, &writtenSize);
    FUZZ_CHECK(out != nullptr);
    const bool wrote = WriteBmpStream(out, dib, 0);
    std::fclose(out);
    FUZZ_CHECK(wrote);
    HDIB back;
    DibFacts backFacts;
    FUZZ_CHECK(ReadBmpStream({reinterpret_cast<const std::uint8_t*>(written), writtenSize}, back, backFacts));
    FUZZ_CHECK(back.Size() == blockBytes && std::memcmp(back.Lock(), dib.Lock(), blockBytes) == 0);
    std::free(written);
    return 0;
}
