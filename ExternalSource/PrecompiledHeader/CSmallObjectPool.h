// A growing pool of fixed-size blocks for classes whose number of live objects has no bound
// known in advance. Blocks come from chunks of up to 255 blocks; a chunk is added when all are
// full and given back when it empties, keeping at most one entirely free chunk, always the last.
// The free blocks of a chunk form a list through their first byte, so there is no per-block
// header. A returned block's chunk is looked for next to the chunk of the last return first,
// then by address, and the chunks with a free block are marked in a bit set, so neither
// operation walks the chunks of a large pool. Each pool has its own lock: objects may be made
// and freed on any thread.
//
// Classes that use one declare CSMALLOBJECTPOOL_DECLARE(Class) in their body and
// CSMALLOBJECTPOOL_DEFINE(Class) in their source file.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "ExternalSource/PrecompiledHeader/CSpinLock.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class CSmallObjectPool
{
public:
    static constexpr unsigned kMaxBlockSize = 4096;

    // A block size of 0 or above 4096 is a broken invariant. name is not copied.
    explicit CSmallObjectPool(unsigned blockSize, const char* name = "CSmallObjectPool");
    // Every block must have been returned (a broken invariant otherwise).
    ~CSmallObjectPool();
    CSmallObjectPool(const CSmallObjectPool&) = delete;
    CSmallObjectPool& operator=(const CSmallObjectPool&) = delete;

    void* allocate();
    // count blocks taken under one hold of the lock, as count calls of allocate would hand them
    // out: for a record that makes many objects at once.
    void allocate(void** blocks, std::size_t count);
    // A null block is ignored; a block of no chunk or off a block boundary is a broken invariant.
    void deallocate(void* block);
    // count blocks given back under one hold of the lock, in order, as deallocate takes them.
    void deallocate(void* const* blocks, std::size_t count);

    const char* getName() const { return m_name; }
    unsigned getBlockSize() const { return m_blockSize; }
    uint8_t getBlocksPerChunk() const { return m_numBlocks; }
    std::size_t getChunkCount();
    std::size_t getLiveCount();
    // The most blocks live at one time.
    std::size_t getHighWaterMark();

    static uint8_t blocksPerChunk(unsigned blockSize);

private:
    struct Chunk
    {
        uint8_t blocksAvailable;
        uint8_t firstAvailableBlock;
        unsigned char* data;
    };
    static constexpr std::size_t kNoChunk = static_cast<std::size_t>(-1);

    // The lock held: the next block, and a block given back.
    unsigned char* takeBlock();
    void giveBack(void* pointer);
    // Points m_allocChunk at a chunk with a free block, adding one where none has.
    void takeChunk();
    bool contains(const Chunk& chunk, const unsigned char* block) const;
    std::size_t findChunk(const unsigned char* block) const;
    void releaseFreeChunk(std::size_t index);
    // The bit set of chunks with a free block, by chunk index.
    void markAvailable(std::size_t index, bool available);
    std::size_t firstAvailableChunk();
    void swapChunks(std::size_t first, std::size_t second);
    void popLastChunk();

    // The chunks by the memory page their data starts in: an open-addressed table, so that the
    // chunk of a block is found among those starting in its page or the one before (a chunk is
    // never longer than a page) without a walk over the chunks and without an allocation per
    // chunk.
    struct Start
    {
        const unsigned char* data;
        std::size_t index;
    };
    static constexpr unsigned kPageShift = 12;
    std::size_t slotOf(uintptr_t page) const;
    void insertStart(const unsigned char* data, std::size_t index);
    std::size_t findStart(const unsigned char* data) const;
    void eraseStart(const unsigned char* data);
    std::size_t lookupByAddress(const unsigned char* block) const;

    // A pool's lock is held for a few dozen instructions and never while anything outside the
    // pool runs (a broken invariant ends the program), so it need not be recursive.
    class CGuard
    {
    public:
        explicit CGuard(CSpinLock& lock) : m_lock(lock) { m_lock.lock(); }
        ~CGuard() { m_lock.unlock(); }
        CGuard(const CGuard&) = delete;
        CGuard& operator=(const CGuard&) = delete;

    private:
        CSpinLock& m_lock;
    };

    CSpinLock m_lock;
    std::size_t m_allocChunk = kNoChunk;
    unsigned m_blockSize;
    std::vector<Chunk> m_chunks;
    std::size_t m_deallocChunk = kNoChunk;
    uint8_t m_numBlocks;
    const char* m_name;
    std::size_t m_live = 0;
    std::size_t m_highWaterMark = 0;
    std::vector<Start> m_starts;
    std::size_t m_startCount = 0;
    std::vector<uint64_t> m_available;
    // No word of m_available below this one has a bit set.
    std::size_t m_availableFrom = 0;
};

// In the class body: class-level memory operators that use the class's own pool.
#define CSMALLOBJECTPOOL_DECLARE(Class)                                                            \
public:                                                                                            \
    static void* operator new(std::size_t size);                                                   \
    static void operator delete(void* block);                                                      \
    static CSmallObjectPool& getSmallObjectPool();

// In the class's source file. The pool is made on first use and never destroyed, so objects
// freed by static destructors still find it. A size other than the class's own is a broken
// invariant.
#define CSMALLOBJECTPOOL_DEFINE(Class)                                                             \
    CSmallObjectPool& Class::getSmallObjectPool()                                                  \
    {                                                                                              \
        static CSmallObjectPool* pool = new CSmallObjectPool(sizeof(Class), #Class);               \
        return *pool;                                                                              \
    }                                                                                              \
    void* Class::operator new(std::size_t size)                                                    \
    {                                                                                              \
        TCSI_ASSERT(size == sizeof(Class));                                                        \
        return getSmallObjectPool().allocate();                                                    \
    }                                                                                              \
    void Class::operator delete(void* block)                                                       \
    {                                                                                              \
        getSmallObjectPool().deallocate(block);                                                    \
    }
