/*
 * Makes, copies and frees the zero-filled blocks behind MemoryBlock, pairing calloc with free in
 * the deleter.
 */
#include "platform/MemoryBlock.h"

#include <cstdlib>
#include <cstring>
#include <limits>

void MemoryBlock::FreeDeleter::operator()(std::uint8_t* p) const noexcept {
    std::free(p);
}

MemoryBlock MemoryBlock::Allocate(std::uint64_t size) noexcept {
    // A size above half of size_t's range yields a null block without calling calloc.
    if (size > std::numeric_limits<std::size_t>::max() / 2) {
        return {};
    }
    // calloc hands out zero pages lazily, which matters for the large working buffers.
    auto* p = static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : static_cast<std::size_t>(size), 1));
    MemoryBlock block;
    if (p != nullptr) {
        block.m_data.reset(p);
        block.m_size = static_cast<std::size_t>(size);
    }
    return block;
}

MemoryBlock MemoryBlock::Duplicate() const noexcept {
    if (IsNull()) {
        return {};
    }
    // The copy gets the full allocated size, so all m_size bytes are copied, not only the used
    // part.
    MemoryBlock copy = Allocate(m_size);
    if (copy) {
        std::memcpy(copy.m_data.get(), m_data.get(), m_size);
    }
    return copy;
}

void MemoryBlock::Reset() noexcept {
    m_data.reset();
    m_size = 0;
}
