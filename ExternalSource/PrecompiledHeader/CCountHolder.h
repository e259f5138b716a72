// The shared count record of RcPtr: the counted object (untyped) and its 16-bit count, changed
// only through the operating-system 16-bit counter services. Holders live in the pool
// "CCountHolder" of 5000 blocks; when it is empty they come from the heap. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

class CMemoryPool;

class CCountHolder
{
public:
    static constexpr uint16_t kPoolBlocks = 5000;

    CCountHolder() = default;
    explicit CCountHolder(void* pointer) : dumbPointer(pointer) {}

    // Returns the new count.
    uint16_t addRef();
    // True when the last reference went, or when the holder is empty (its count must be 0).
    bool release();
    uint16_t getRefCount() const;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static CMemoryPool& getMemoryPool();

    void* dumbPointer = nullptr;
    uint16_t refCount = 0;
};
