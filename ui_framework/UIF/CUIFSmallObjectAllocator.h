// The allocator behind every framework object of the user interface: many small objects of few
// distinct sizes (models, actions, providers, looks) served from fixed-size blocks carved out of
// chunks of about 2,048 bytes, so that making and dropping them does not go to the general heap.
//
// One fixed allocator per block size, kept sorted by size; each holds chunks of up to 255 blocks
// whose free blocks form a list through their first byte, and a bit per block that says it is
// free, so that a block released twice is caught at once, whatever else its chunk holds. The
// allocator of a size is found through a table by size; each remembers the chunk it allocated from
// last, and a release searches the chunks outwards from the one used for the last release. At most
// one completely free chunk stays allocated, and it is kept at the end of the chunk array. Objects
// above 64 bytes go to the general heap.
//
// Window thread only (or static initialisation): there is no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace UIF
{

class CUIFSmallObjectAllocator
{
public:
    static constexpr std::size_t kMaxObjectSize = 64;
    static constexpr std::size_t kChunkBytes = 2048;

    CUIFSmallObjectAllocator() = default;
    // Every block must have been released (a broken invariant otherwise).
    ~CUIFSmallObjectAllocator();
    CUIFSmallObjectAllocator(const CUIFSmallObjectAllocator&) = delete;
    CUIFSmallObjectAllocator& operator=(const CUIFSmallObjectAllocator&) = delete;

    // The process-wide allocator. Made on first use and never destroyed, so objects released by
    // static destructors still find it.
    static CUIFSmallObjectAllocator& getInstance();

    // A size of 0 is a broken invariant.
    void* allocate(std::size_t size);
    // size is the size the block was allocated with. A size never allocated, a block that no
    // chunk of its size holds or that is off a block boundary, or a block already released, is
    // a broken invariant.
    void deallocate(void* block, std::size_t size);

    // Read-outs for tests: the block sizes of the fixed allocators in array order, and the chunks
    // of one size in array order (empty when there is no allocator of that size).
    struct ChunkInfo
    {
        const unsigned char* data;
        uint8_t freeBlocks;
    };
    std::vector<std::size_t> getBlockSizes() const;
    std::vector<ChunkInfo> getChunks(std::size_t blockSize) const;

    // 2,048 / block size, at most 255.
    static uint8_t blocksPerChunk(std::size_t blockSize);

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    class CFixedAllocator
    {
    public:
        explicit CFixedAllocator(std::size_t blockSize);
        ~CFixedAllocator();
        CFixedAllocator(CFixedAllocator&& other) noexcept;
        CFixedAllocator& operator=(CFixedAllocator&& other) noexcept;

        void* allocate();
        void deallocate(unsigned char* block);
        std::size_t getBlockSize() const { return m_blockSize; }
        std::vector<ChunkInfo> getChunks() const;

    private:
        struct Chunk
        {
            unsigned char* data;
            uint8_t firstFree;
            uint8_t freeBlocks;
            // Bit i set: block i is free.
            uint64_t freeBits[4];
            bool isFree(std::size_t i) const { return (freeBits[i / 64] >> (i % 64)) & 1U; }
            void markFree(std::size_t i, bool isFree)
            {
                const uint64_t bit = uint64_t{1} << (i % 64);
                freeBits[i / 64] = isFree ? freeBits[i / 64] | bit : freeBits[i / 64] & ~bit;
            }
        };
        bool contains(const Chunk& chunk, const unsigned char* block) const;
        std::size_t findChunk(const unsigned char* block) const;
        std::size_t searchChunk(const unsigned char* block) const;
        // Points m_allocChunk at a chunk with a free block, made if none has one.
        void findAllocChunk();
        void releaseChunk(std::size_t index);

        // The block of an offset into a chunk, without a division: (offset * m_reciprocal) >> 32
        // is offset / m_blockSize for every offset inside a chunk (exact below 2^26).
        std::size_t slotOf(std::size_t offset) const
        {
            return static_cast<std::size_t>((static_cast<uint64_t>(offset) * m_reciprocal) >> 32);
        }

        std::size_t m_blockSize;
        uint64_t m_reciprocal;
        uint8_t m_blocksPerChunk;
        std::vector<Chunk> m_chunks;
        std::size_t m_allocChunk = kNone;
        std::size_t m_releaseChunk = kNone;
    };

    std::size_t findAllocator(std::size_t size) const;
    std::size_t makeAllocator(std::size_t size);

    std::vector<CFixedAllocator> m_allocators;
    // The index of each block size's allocator plus one, 0 for a size without one: the sizes of
    // a window's objects alternate, so a cursor on the allocator used last mostly missed, and a
    // search of the sorted array on each miss was a third of an allocation's time.
    uint8_t m_allocatorBySize[kMaxObjectSize + 1] = {};
};

} // namespace UIF
