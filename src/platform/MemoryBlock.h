#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// One zero-initialised, owning, move-only byte buffer: the stand-in for a
// movable global memory block. A default-constructed block is null.
class MemoryBlock {
public:
    MemoryBlock() noexcept = default;
    MemoryBlock(std::nullptr_t) noexcept {}

    // A zero-filled block of `size` bytes; null when the memory cannot be had
    // (or the size does not fit this machine's address space).
    static MemoryBlock Allocate(std::uint64_t size) noexcept;

    // A byte-for-byte copy of the whole allocated block; null when `this` is null
    // or the memory cannot be had.
    MemoryBlock Duplicate() const noexcept;

    explicit operator bool() const noexcept { return m_data != nullptr; }
    bool IsNull() const noexcept { return m_data == nullptr; }

    // The block's address ("locking" it); null for a null block.
    std::uint8_t* Lock() noexcept { return m_data.get(); }
    const std::uint8_t* Lock() const noexcept { return m_data.get(); }

    // The allocated size in bytes, which may exceed what the contents need.
    std::size_t Size() const noexcept { return m_size; }

    // Releases the memory; the block becomes null.
    void Reset() noexcept;

    friend bool operator==(const MemoryBlock& b, std::nullptr_t) noexcept { return b.IsNull(); }

private:
    struct FreeDeleter {
        void operator()(std::uint8_t* p) const noexcept;
    };

    std::unique_ptr<std::uint8_t[], FreeDeleter> m_data;
    std::size_t m_size = 0;
};
