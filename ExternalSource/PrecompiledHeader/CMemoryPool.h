// A fixed-block pool: one block array allocated once and a ring of free block indices kept by
// the operating-system ring services (by a lock of the pool's own in a large pool, see below), so
// blocks may be taken and returned on any thread. Blocks are handed out in index order first, then
// in the order in which they came back. An empty pool serves blocks from the general heap and takes
// them back there; it tells the empty handler its name and the number of heap blocks served,
// at the first one and then at 10, 100, 1000 ..., so a pool that is too small is seen by name
// without a report per allocation. Each block carries an in-use flag, so a block returned twice is
// caught as a broken invariant instead of being handed out twice.
//
// A large pool (messages and events made on one thread and freed on another) is shared by threads
// on different processors, where every touch of the ring and its lock moves their cache lines
// between the processors. Each thread therefore keeps a few of its blocks at hand: a block freed
// on a thread waits in that thread's cache, blocks go back to the ring in batches when the cache
// fills, and a thread whose cache is empty takes a batch from the ring, each batch under one hold
// of a ring lock of the pool's own. Blocks in a cache count as free; on each thread they are
// handed out in the order they came back, and the next one is fetched into the processor's cache
// while the current one is used. A thread's cache goes back to the ring when the thread ends. A
// block's in-use flag lies just ahead of it, on the line its user writes anyway.
//
// Classes that live in a pool declare CMEMORYPOOL_DECLARE(Class) in their body and
// CMEMORYPOOL_DEFINE(Class, blocks) in their source file.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSpinLock.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

class CMemoryPool
{
public:
    static constexpr uint16_t kNoIndex = 0xFFFF;
    // count + 1 ring slots must stay below kNoIndex.
    static constexpr uint16_t kMaxCount = 65533;
    // Blocks are aligned for any type of at most this alignment.
    static constexpr std::size_t kBlockAlignment = 8;

    struct CStatistics
    {
        uint32_t blockCount = 0;
        uint32_t freeBlocks = 0;
        uint32_t minFree = 0; // lowest number of free blocks seen after an allocation
    };

    // (text, value): told when a pool runs low or when a request cannot be served. The empty
    // handler gets the pool's name and how many blocks it has served from the heap so far; it
    // runs on the allocating thread and must not rely on that pool having room.
    using PoolHandler = void (*)(const char* text, int value);

    // name is not copied (a string literal).
    CMemoryPool(uint16_t count, unsigned blockSize, const char* name);
    // Frees the ring and the storage; blocks still in use become invalid.
    ~CMemoryPool();
    CMemoryPool(const CMemoryPool&) = delete;
    CMemoryPool& operator=(const CMemoryPool&) = delete;

    void* allocate();
    // A null block is ignored; a block from the heap goes back to the heap.
    void deallocate(void* block);

    // kNoIndex for null or a pointer outside the storage; a pointer inside the storage that is
    // not the start of a block is a broken invariant.
    uint16_t indexOf(const void* block) const;
    void* blockAt(uint16_t index) const;
    // Returns a block by index; kNoIndex is ignored. Returning a block that is not in use is a
    // broken invariant.
    void freeIndex(uint16_t index);

    int getFreeCount() const;
    int getUsedCount() const;
    void getStatistics(CStatistics& out) const;

    const char* getName() const { return m_name; }
    uint16_t getCount() const { return m_count; }
    unsigned getBlockSize() const { return m_blockSize; }
    // The most blocks of the pool in use at one time.
    int getHighWaterMark() const;
    // How many blocks were served from the heap because the pool was empty.
    uint32_t getHeapAllocationCount() const;

    // Calls visit for every pool that exists, in the order they were made, under the lock of
    // the pool list (visit must not make or destroy a pool). For tests and the trace.
    static void forEachPool(const std::function<void(const CMemoryPool&)>& visit);

    static void setPoolLowHandler(PoolHandler handler);
    static void setPoolEmptyHandler(PoolHandler handler);
    static PoolHandler getPoolLowHandler();
    static PoolHandler getPoolEmptyHandler();

private:
    // Ahead of every block: its in-use flag, in the last byte.
    static constexpr uint32_t kHeaderSize = kBlockAlignment;

    struct CThreadCache;
    struct CCacheTable;

    // The calling thread's cache of this pool (made on first use), or null when the pool keeps
    // none or the thread's caches are gone (static destructors after the thread's end).
    CThreadCache* threadCache();
    // One free index from the ring, or kNoIndex; one index back to the ring (false when the
    // ring overflows).
    uint16_t popFree();
    bool pushFree(uint16_t index);
    // The same under the ring lock (pools with caches).
    uint16_t popFreeLocked();
    bool pushFreeLocked(uint16_t index);
    // Takes up to a batch of free indices from the ring into the cache.
    void refill(CThreadCache& cache);
    // Gives the cache's oldest n indices back to the ring.
    void flush(CThreadCache& cache, uint16_t n);
    // Free blocks waiting in the threads' caches.
    int getCachedCount() const;
    int getRingFreeCount() const;
    // The flag is the last byte of the block's header, next to the block's first bytes, which
    // its user writes anyway: a block made on one thread and freed on another moves no line of
    // its own for the flag.
    std::atomic<uint8_t>& inUseFlag(uint16_t index)
    {
        return *reinterpret_cast<std::atomic<uint8_t>*>(
            m_storage.get() + static_cast<std::size_t>(index) * m_stride + kHeaderSize - 1);
    }
    void reportEmpty(uint32_t fallbacks) const;
    void noteFreeCount(int cached);

    uint32_t m_blockSize;
    uint32_t m_stride; // a block and its header
    std::unique_ptr<uint16_t[]> m_freeRing;
    uint16_t m_writeIndex;
    const char* m_name;
    uint16_t m_readIndex;
    // A pool with caches moves whole batches between the caches and the ring under a lock of its
    // own, taken once a batch; a pool without caches uses the system's ring services.
    CSpinLock m_ringLock;
    std::atomic<int32_t> m_minFree;
    // Storage of either size comes from the C heap (large storage aligned to huge pages), so one
    // deleter gives back both.
    struct CFreeStorage
    {
        void operator()(unsigned char* storage) const noexcept { std::free(storage); }
    };
    std::unique_ptr<unsigned char, CFreeStorage> m_storage;
    uint16_t m_count;
    std::atomic<uint32_t> m_heapAllocations{0};
    // Blocks a thread's cache holds at most; 0 for a pool without caches.
    uint16_t m_cacheCapacity = 0;
    // The pool's place in every thread's table of caches.
    uint32_t m_cacheSlot = 0;
    std::vector<CThreadCache*> m_caches; // every thread's cache of the pool, under the cache lock
};

// In the class body: pooled operator new/delete and the pool's figures.
#define CMEMORYPOOL_DECLARE(Class)                                                                 \
public:                                                                                            \
    static void* operator new(std::size_t size);                                                   \
    static void operator delete(void* block);                                                      \
    static CMemoryPool& getMemoryPool();                                                           \
    static int getPoolUsedCount()                                                                  \
    {                                                                                              \
        return getMemoryPool().getUsedCount();                                                     \
    }

// In the class's source file: the pool of `blocks` blocks named after the class, made on first
// use and never destroyed, so objects that static destructors free (a message kept in a static
// pointer) still find it. A size other than the class's own is a broken invariant (a derived
// class without a pool of its own).
#define CMEMORYPOOL_DEFINE(Class, blocks)                                                          \
    CMemoryPool& Class::getMemoryPool()                                                            \
    {                                                                                              \
        static CMemoryPool* pool = new CMemoryPool(blocks, sizeof(Class), #Class);                 \
        return *pool;                                                                              \
    }                                                                                              \
    void* Class::operator new(std::size_t size)                                                    \
    {                                                                                              \
        static_assert(alignof(Class) <= CMemoryPool::kBlockAlignment);                             \
        TCSI_ASSERT(size == sizeof(Class));                                                        \
        return getMemoryPool().allocate();                                                         \
    }                                                                                              \
    void Class::operator delete(void* block)                                                       \
    {                                                                                              \
        getMemoryPool().deallocate(block);                                                         \
    }
