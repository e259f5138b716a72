// The fixed-block pool. The ring has count + 1 slots: slot 0 starts empty and slots 1..count
// hold the indices 0..count-1, so the ring starts full of free indices. The number of free
// blocks is (writeIndex - readIndex) modulo count + 1. The in-use flags are changed with atomic
// exchanges, so two threads returning one block at once are caught too. A thread's cache of a pool
// is a small ring of indices that only its thread touches, except for its count, which the
// statistics read; the caches of a pool are listed (under the cache lock) so the statistics can
// count their blocks and a pool that goes can disown them.
#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace
{
// The module's zone: a trace controller finds it by name (nothing of the pools traces yet).
TCSI::CTraceZone s_memoryPoolZone("MMU", TCSI::eWarning);
std::atomic<CMemoryPool::PoolHandler> s_memoryPoolLowHandler{nullptr};
std::atomic<CMemoryPool::PoolHandler> s_memoryPoolEmptyHandler{nullptr};
// Set while this thread is inside the empty handler: a handler that allocates from a pool
// which is empty too is not told about it again from within.
thread_local bool t_memoryPoolReportingEmpty = false;

// The pools that exist. Made on first use and never destroyed: pools made on first use by
// static objects outlive the other statics.
struct CMemoryPoolList
{
    std::mutex mutex;
    std::vector<const CMemoryPool*> pools;
};

CMemoryPoolList& memoryPoolList()
{
    static CMemoryPoolList* list = new CMemoryPoolList();
    return *list;
}

// Pools smaller than this keep no thread caches: a few blocks held in caches would matter there.
constexpr uint16_t kCachedPoolMinimum = 1024;
constexpr uint16_t kCacheCapacityMaximum = 32;

// Guards every pool's list of caches and the caches' pool pointers.
std::mutex& memoryPoolCacheMutex()
{
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

std::atomic<uint32_t> s_nextCacheSlot{0};
// Set when the thread's table of caches has been destroyed (the thread is ending).
thread_local bool t_memoryPoolCachesGone = false;

// Asks for the lines from..from+size in this processor's cache, to be written: a block that a
// thread is about to hand out was last written (freed) on another processor.
void memoryPoolPrefetchForWrite(const unsigned char* from, std::size_t size)
{
    constexpr uintptr_t kLine = 64;
    const uintptr_t end = reinterpret_cast<uintptr_t>(from) + size;
    for (uintptr_t line = reinterpret_cast<uintptr_t>(from) & ~(kLine - 1); line < end;
         line += kLine)
    {
#if defined(__x86_64__) || defined(__i386__)
        asm volatile("prefetchw %0" : : "m"(*reinterpret_cast<const char*>(line)));
#else
        __builtin_prefetch(reinterpret_cast<const char*>(line), 1);
#endif
    }
}

// A pool this large (the message and item-report pools of tens of thousands of blocks) lies on
// huge pages where the system grants them: every block is touched at once (its in-use flag), and
// the system then maps, tracks and at the process's end frees a few large pages instead of
// thousands of small ones (about a millisecond per 6 MB at the exit of the program).
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// A pool's storage from the heap, or null; freed with std::free. Large storage is whole huge
// pages (still a heap block, so leak checkers look into the blocks for what they own).
unsigned char* memoryPoolStorage(std::size_t bytes)
{
    if (bytes < kHugePageBytes)
        return static_cast<unsigned char*>(std::malloc(bytes));
    const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* storage = nullptr;
    if (::posix_memalign(&storage, kHugePageBytes, rounded) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Advice only: without huge pages the storage works as small pages.
    [[maybe_unused]] const int advised = ::madvise(storage, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<unsigned char*>(storage);
}

bool memoryPoolIsPowerOfTen(uint32_t n)
{
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}
} // namespace

// On a line of its own: the caches of two threads are written at once.
struct alignas(64) CMemoryPool::CThreadCache
{
    explicit CThreadCache(CMemoryPool* owner) : pool(owner) {}

    uint16_t take()
    {
        const uint16_t index = indices[first];
        first = static_cast<uint16_t>((first + 1) % kCacheCapacityMaximum);
        count.store(static_cast<uint16_t>(count.load(std::memory_order_relaxed) - 1),
                    std::memory_order_release);
        return index;
    }

    void put(uint16_t index)
    {
        const uint16_t held = count.load(std::memory_order_relaxed);
        indices[(first + held) % kCacheCapacityMaximum] = index;
        count.store(static_cast<uint16_t>(held + 1), std::memory_order_release);
    }

    CMemoryPool* pool; // null once the pool is gone (under the cache lock)
    std::atomic<uint16_t> count{0};
    uint16_t first = 0;
    uint16_t indices[kCacheCapacityMaximum] = {};
};

// A thread's caches, by the pools' slots. At the thread's end each cache gives its blocks back.
struct CMemoryPool::CCacheTable
{
    ~CCacheTable()
    {
        t_memoryPoolCachesGone = true;
        std::lock_guard<std::mutex> lock(memoryPoolCacheMutex());
        for (CThreadCache* cache : caches)
        {
            if (cache == nullptr)
                continue;
            if (CMemoryPool* pool = cache->pool)
            {
                pool->flush(*cache, cache->count.load(std::memory_order_relaxed));
                auto& list = pool->m_caches;
                list.erase(std::find(list.begin(), list.end(), cache));
            }
            delete cache;
        }
    }

    std::vector<CThreadCache*> caches;
};

CMemoryPool::CMemoryPool(uint16_t count, unsigned blockSize, const char* name)
    : m_blockSize(blockSize),
      m_stride(static_cast<uint32_t>(
          (blockSize + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment + kHeaderSize)),
      m_writeIndex(0), m_name(name), m_readIndex(1), m_minFree(count), m_count(count)
{
    TCSI_ASSERT(count <= kMaxCount);
    TCSI_ASSERT(blockSize > 0);
    m_freeRing.reset(new (std::nothrow) uint16_t[count + 1u]);
    m_storage.reset(memoryPoolStorage(static_cast<std::size_t>(count) * m_stride));
    TCSI_ASSERT(m_freeRing != nullptr && (m_storage != nullptr || count == 0));
    m_freeRing[0] = kNoIndex;
    for (uint16_t i = 0; i < count; ++i)
    {
        m_freeRing[i + 1] = i;
        new (&inUseFlag(i)) std::atomic<uint8_t>(0);
    }
    if (count >= kCachedPoolMinimum)
    {
        m_cacheCapacity = std::min<uint16_t>(kCacheCapacityMaximum, count / 64);
        m_cacheSlot = s_nextCacheSlot.fetch_add(1, std::memory_order_relaxed);
    }
    CMemoryPoolList& list = memoryPoolList();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.pools.push_back(this);
}

CMemoryPool::~CMemoryPool()
{
    {
        // The threads' caches of the pool stay with their threads, disowned.
        std::lock_guard<std::mutex> lock(memoryPoolCacheMutex());
        for (CThreadCache* cache : m_caches)
            cache->pool = nullptr;
    }
    CMemoryPoolList& list = memoryPoolList();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.pools.erase(std::find(list.pools.begin(), list.pools.end(), this));
}

void CMemoryPool::forEachPool(const std::function<void(const CMemoryPool&)>& visit)
{
    CMemoryPoolList& list = memoryPoolList();
    std::lock_guard<std::mutex> lock(list.mutex);
    for (const CMemoryPool* pool : list.pools)
        visit(*pool);
}

CMemoryPool::CThreadCache* CMemoryPool::threadCache()
{
    if (m_cacheCapacity == 0 || t_memoryPoolCachesGone)
        return nullptr;
    thread_local CCacheTable table;
    if (m_cacheSlot < table.caches.size() && table.caches[m_cacheSlot] != nullptr)
        return table.caches[m_cacheSlot];
    if (table.caches.size() <= m_cacheSlot)
        table.caches.resize(m_cacheSlot + 1, nullptr);
    auto* cache = new CThreadCache(this);
    {
        std::lock_guard<std::mutex> lock(memoryPoolCacheMutex());
        m_caches.push_back(cache);
    }
    table.caches[m_cacheSlot] = cache;
    return cache;
}

uint16_t CMemoryPool::popFree()
{
    if (m_cacheCapacity == 0)
        return OSSI::freeListPop(m_freeRing.get(), m_readIndex, m_writeIndex, m_count + 1);
    std::lock_guard<CSpinLock> lock(m_ringLock);
    return popFreeLocked();
}

bool CMemoryPool::pushFree(uint16_t index)
{
    if (m_cacheCapacity == 0)
        return OSSI::freeListPush(m_freeRing.get(), m_writeIndex, m_readIndex, index, m_count + 1);
    std::lock_guard<CSpinLock> lock(m_ringLock);
    return pushFreeLocked(index);
}

uint16_t CMemoryPool::popFreeLocked()
{
    // The indices are read without the lock by the statistics.
    std::atomic_ref<uint16_t> readIndex(m_readIndex);
    const uint16_t read = readIndex.load(std::memory_order_relaxed);
    if (read == std::atomic_ref<uint16_t>(m_writeIndex).load(std::memory_order_relaxed))
        return kNoIndex;
    const uint16_t index = m_freeRing[read];
    readIndex.store(static_cast<uint16_t>(read == m_count ? 0 : read + 1),
                    std::memory_order_relaxed);
    return index;
}

bool CMemoryPool::pushFreeLocked(uint16_t index)
{
    std::atomic_ref<uint16_t> writeIndex(m_writeIndex);
    const uint16_t write = writeIndex.load(std::memory_order_relaxed);
    m_freeRing[write] = index;
    const uint16_t next = static_cast<uint16_t>(write == m_count ? 0 : write + 1);
    writeIndex.store(next, std::memory_order_relaxed);
    return next != std::atomic_ref<uint16_t>(m_readIndex).load(std::memory_order_relaxed);
}

void CMemoryPool::refill(CThreadCache& cache)
{
    // One batch under one hold of the lock: the ring's lines move to this processor once for all
    // of it.
    std::lock_guard<CSpinLock> lock(m_ringLock);
    for (uint16_t taken = 0; taken < m_cacheCapacity / 2; ++taken)
    {
        const uint16_t index = popFreeLocked();
        if (index == kNoIndex)
            break;
        cache.put(index);
    }
}

void CMemoryPool::flush(CThreadCache& cache, uint16_t n)
{
    std::lock_guard<CSpinLock> lock(m_ringLock);
    for (uint16_t i = 0; i < n; ++i)
    {
        const bool pushed = pushFreeLocked(cache.take());
        TCSI_ASSERT_TEXT(pushed, "more blocks returned to the pool than taken");
    }
}

void* CMemoryPool::allocate()
{
    CThreadCache* cache = threadCache();
    uint16_t index = kNoIndex;
    if (cache == nullptr)
    {
        index = popFree();
    }
    else
    {
        if (cache->count.load(std::memory_order_relaxed) == 0)
            refill(*cache);
        if (cache->count.load(std::memory_order_relaxed) > 0)
            index = cache->take();
        // The next block of the cache comes to this processor meanwhile.
        if (cache->count.load(std::memory_order_relaxed) > 0)
            memoryPoolPrefetchForWrite(
                m_storage.get() + static_cast<std::size_t>(cache->indices[cache->first]) * m_stride,
                m_stride);
    }
    if (index == kNoIndex)
    {
        const uint32_t fallbacks = m_heapAllocations.fetch_add(1, std::memory_order_relaxed) + 1;
        // Reported by name; a pool that stays empty is reported at 1, 10, 100 ... fallbacks.
        if (memoryPoolIsPowerOfTen(fallbacks))
            reportEmpty(fallbacks);
        // Only a heap that fails too ends the process.
        void* block = ::operator new(m_blockSize, std::nothrow);
        TCSI_ASSERT_TEXT(block != nullptr, "the heap cannot serve an empty pool's block");
        return block;
    }
    TCSI_ASSERT(index < m_count);
    // A set flag here means the ring held an index twice: the pool is corrupt. Only the thread
    // that took the index from the ring or its cache sets the flag, so a load and a store do,
    // where an exchange would first wait for every store of the thread still under way (a block
    // freed on another processor, the queue's lines of a message just sent).
    std::atomic<uint8_t>& inUse = inUseFlag(index);
    TCSI_ASSERT_TEXT(inUse.load(std::memory_order_relaxed) == 0,
                     "block taken from the free ring is already in use");
    inUse.store(1, std::memory_order_relaxed);
    noteFreeCount(cache != nullptr ? cache->count.load(std::memory_order_relaxed) : 0);
    return blockAt(index);
}

void CMemoryPool::deallocate(void* block)
{
    if (block == nullptr)
        return;
    const uint16_t index = indexOf(block);
    if (index == kNoIndex)
    {
        ::operator delete(block);
        return;
    }
    freeIndex(index);
}

uint16_t CMemoryPool::indexOf(const void* block) const
{
    if (block == nullptr || m_count == 0)
        return kNoIndex;
    const auto address = reinterpret_cast<uintptr_t>(block);
    const auto first = reinterpret_cast<uintptr_t>(m_storage.get());
    const uintptr_t end = first + static_cast<uintptr_t>(m_count) * m_stride;
    if (address < first || address >= end)
        return kNoIndex;
    TCSI_ASSERT_TEXT((address - first) % m_stride == kHeaderSize,
                     "block returned to its pool is misaligned");
    const uintptr_t index = (address - first) / m_stride;
    TCSI_ASSERT(index < m_count);
    return static_cast<uint16_t>(index);
}

void* CMemoryPool::blockAt(uint16_t index) const
{
    if (index == kNoIndex)
        return nullptr;
    TCSI_ASSERT(index < m_count);
    return m_storage.get() + static_cast<std::size_t>(index) * m_stride + kHeaderSize;
}

void CMemoryPool::freeIndex(uint16_t index)
{
    if (index == kNoIndex)
        return;
    TCSI_ASSERT(index < m_count);
    // Cleared before the push, so the block cannot be handed out while still marked in use.
    TCSI_ASSERT_TEXT(inUseFlag(index).exchange(0, std::memory_order_acq_rel) == 1,
                     "block returned to its pool twice");
    if (CThreadCache* cache = threadCache())
    {
        cache->put(index);
        if (cache->count.load(std::memory_order_relaxed) >= m_cacheCapacity)
            flush(*cache, m_cacheCapacity / 2);
        return;
    }
    const bool pushed = pushFree(index);
    TCSI_ASSERT_TEXT(pushed, "more blocks returned to the pool than taken");
}

int CMemoryPool::getRingFreeCount() const
{
    const int ringSize = m_count + 1;
    const int write = OSSI::loadUnlocked(m_writeIndex);
    const int read = OSSI::loadUnlocked(m_readIndex);
    // Both lie in [0, ringSize): no division (asked on every allocation).
    const int used = write - read;
    return used < 0 ? used + ringSize : used;
}

int CMemoryPool::getCachedCount() const
{
    if (m_cacheCapacity == 0)
        return 0;
    std::lock_guard<std::mutex> lock(memoryPoolCacheMutex());
    int cached = 0;
    for (const CThreadCache* cache : m_caches)
        cached += cache->count.load(std::memory_order_acquire);
    return cached;
}

int CMemoryPool::getFreeCount() const
{
    return getRingFreeCount() + getCachedCount();
}

int CMemoryPool::getUsedCount() const
{
    return m_count - getFreeCount();
}

void CMemoryPool::getStatistics(CStatistics& out) const
{
    out.blockCount = m_count;
    out.freeBlocks = static_cast<uint32_t>(getFreeCount());
    out.minFree = static_cast<uint32_t>(m_minFree.load(std::memory_order_relaxed));
}

int CMemoryPool::getHighWaterMark() const
{
    return m_count - m_minFree.load(std::memory_order_relaxed);
}

uint32_t CMemoryPool::getHeapAllocationCount() const
{
    return m_heapAllocations.load(std::memory_order_relaxed);
}

void CMemoryPool::reportEmpty(uint32_t fallbacks) const
{
    PoolHandler handler = s_memoryPoolEmptyHandler.load();
    if (handler == nullptr || t_memoryPoolReportingEmpty)
        return;
    t_memoryPoolReportingEmpty = true;
    handler(m_name, static_cast<int>(fallbacks));
    t_memoryPoolReportingEmpty = false;
}

void CMemoryPool::noteFreeCount(int cached)
{
    // The blocks in other threads' caches are not counted here (reading their counts would move
    // their lines): the high-water mark of a pool with caches may read a little high, never low.
    const int32_t freeNow = getRingFreeCount() + cached;
    int32_t lowest = m_minFree.load(std::memory_order_relaxed);
    while (freeNow < lowest &&
           !m_minFree.compare_exchange_weak(lowest, freeNow, std::memory_order_relaxed))
    {
    }
}

void CMemoryPool::setPoolLowHandler(PoolHandler handler)
{
    s_memoryPoolLowHandler.store(handler);
}

void CMemoryPool::setPoolEmptyHandler(PoolHandler handler)
{
    s_memoryPoolEmptyHandler.store(handler);
}

CMemoryPool::PoolHandler CMemoryPool::getPoolLowHandler()
{
    return s_memoryPoolLowHandler.load();
}

CMemoryPool::PoolHandler CMemoryPool::getPoolEmptyHandler()
{
    return s_memoryPoolEmptyHandler.load();
}
