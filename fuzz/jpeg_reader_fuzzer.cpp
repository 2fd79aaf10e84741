// Fuzz target: the JPEG reader over bytes in memory, with a block limit low
// enough for the fuzzer's memory (the reader's checks are the same as with the
// full limit).

#include <cstring>
#include <span>

#include "FuzzSupport.h"
#include "picture/JpegFile.h"

namespace {

constexpr std::uint64_t kFuzzMaxBlockBytes = std::uint64_t{64} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UseQuietShell();
    const std::span<const std::uint8_t> bytes(data, size);
    HDIB dib;
    CSize pictureSize;
    if (ReadJpegStream(bytes, dib, pictureSize, kFuzzMaxBlockBytes) == 0) {
        return 0;
    }
    const DibFacts facts = DibDescribe(dib.Lock());
    FUZZ_CHECK(facts.isInfoHeader && facts.bitCount == 24 && facts.colorTableBytes == 0);
    FUZZ_CHECK(facts.size == pictureSize && pictureSize.cx > 0 && pictureSize.cy > 0);
    const std::uint64_t blockBytes = DibBlockSize24(pictureSize.cx, pictureSize.cy);
    FUZZ_CHECK(dib.Size() == blockBytes && blockBytes <= kFuzzMaxBlockBytes);

    // Decoded again into a block already in use: the same bytes.
    HDIB reused = HDIB::Allocate(blockBytes + 3);
    std::memset(reused.Lock(), 0x5A, reused.Size());
    CSize reusedSize;
    FUZZ_CHECK(ReadJpegStream(bytes, reused, reusedSize, kFuzzMaxBlockBytes) == 1);
    FUZZ_CHECK(reused.Size() == blockBytes + 3 && reusedSize == pictureSize);
    FUZZ_CHECK(std::memcmp(reused.Lock(), dib.Lock(), blockBytes) == 0);
    return 0;
}
