// The fixed-block pool. The ring has count + 1 slots: slot 0 starts empty and slots 1..count
// hold the indices 0..count-1, so the ring starts full of free indices. The number of free
// blocks is (writeIndex - readIndex) modulo count + 1. The in-use flags are changed with atomic
// exchanges, so two threads returning one block at once are caught too.
#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <mutex>
#include <new>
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

bool memoryPoolIsPowerOfTen(uint32_t n)
{
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}
} // namespace

CMemoryPool::CMemoryPool(uint16_t count, unsigned blockSize, const char* name)
    : m_blockSize(blockSize), m_writeIndex(0), m_name(name), m_readIndex(1), m_minFree(count),
      m_count(count)
{
    TCSI_ASSERT(count <= kMaxCount);
    TCSI_ASSERT(blockSize > 0);
    m_freeRing.reset(new (std::nothrow) uint16_t[count + 1u]);
    m_storage.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(count) * blockSize]);
    m_inUse.reset(new (std::nothrow) std::atomic<uint8_t>[count]);
    TCSI_ASSERT(m_freeRing != nullptr && (m_storage != nullptr || count == 0) && m_inUse);
    m_freeRing[0] = kNoIndex;
    for (uint16_t i = 0; i < count; ++i)
    {
        m_freeRing[i + 1] = i;
        m_inUse[i].store(0, std::memory_order_relaxed);
    }
    CMemoryPoolList& list = memoryPoolList();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.pools.push_back(this);
}

CMemoryPool::~CMemoryPool()
{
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

void* CMemoryPool::allocate()
{
    const uint16_t index =
        OSSI::freeListPop(m_freeRing.get(), m_readIndex, m_writeIndex, m_count + 1);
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
    // A set flag here means the ring held an index twice: the pool is corrupt.
    TCSI_ASSERT_TEXT(m_inUse[index].exchange(1, std::memory_order_acq_rel) == 0,
                     "block taken from the free ring is already in use");
    noteFreeCount();
    return m_storage.get() + static_cast<std::size_t>(index) * m_blockSize;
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
    const uintptr_t end = first + static_cast<uintptr_t>(m_count) * m_blockSize;
    if (address < first || address >= end)
        return kNoIndex;
    TCSI_ASSERT_TEXT((address - first) % m_blockSize == 0,
                     "block returned to its pool is misaligned");
    const uintptr_t index = (address - first) / m_blockSize;
    TCSI_ASSERT(index < m_count);
    return static_cast<uint16_t>(index);
}

void* CMemoryPool::blockAt(uint16_t index) const
{
    if (index == kNoIndex)
        return nullptr;
    TCSI_ASSERT(index < m_count);
    return m_storage.get() + static_cast<std::size_t>(index) * m_blockSize;
}

void CMemoryPool::freeIndex(uint16_t index)
{
    if (index == kNoIndex)
        return;
    TCSI_ASSERT(index < m_count);
    // Cleared before the push, so the block cannot be handed out while still marked in use.
    TCSI_ASSERT_TEXT(m_inUse[index].exchange(0, std::memory_order_acq_rel) == 1,
                     "block returned to its pool twice");
    const bool pushed =
        OSSI::freeListPush(m_freeRing.get(), m_writeIndex, m_readIndex, index, m_count + 1);
    TCSI_ASSERT_TEXT(pushed, "more blocks returned to the pool than taken");
}

int CMemoryPool::getFreeCount() const
{
    const int ringSize = m_count + 1;
    const int write = OSSI::loadUnlocked(m_writeIndex);
    const int read = OSSI::loadUnlocked(m_readIndex);
    return ((write - read) % ringSize + ringSize) % ringSize;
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

void CMemoryPool::noteFreeCount()
{
    const int32_t freeNow = getFreeCount();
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
