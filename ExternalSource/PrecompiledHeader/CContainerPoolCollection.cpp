/*
 * Serves node requests from three fixed-block pools held in file-level pointers, where the byte
 * size alone picks the pool both on the way out and on the way back. The pointers are plain and
 * unlocked, so create and destroy must not overlap with other calls.
 */
#include "ExternalSource/PrecompiledHeader/CContainerPoolCollection.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace
{
CMemoryPool* s_listNodePool = nullptr;
CMemoryPool* s_setNodePool = nullptr;
CMemoryPool* s_mapNodePool = nullptr;
} // namespace

void CContainerPoolCollection::create()
{
    TCSI_ASSERT(s_listNodePool == nullptr && s_setNodePool == nullptr && s_mapNodePool == nullptr);
    s_listNodePool = new CMemoryPool(kBlocksPerPool, kListNodeSize, "listNodePool");
    s_setNodePool = new CMemoryPool(kBlocksPerPool, kSetNodeSize, "setNodePool");
    s_mapNodePool = new CMemoryPool(kBlocksPerPool, kMapNodeSize, "mapNodePool");
}

void CContainerPoolCollection::destroy()
{
    delete s_listNodePool;
    delete s_setNodePool;
    delete s_mapNodePool;
    // Null again, so the check in create passes if the pools are made anew.
    s_listNodePool = nullptr;
    s_setNodePool = nullptr;
    s_mapNodePool = nullptr;
}

// Sizes 0 to 12 go to the list pool, 13 to 20 to the set pool, and everything larger to the map
// pool; there is no upper check here, so allocate tests the limit first.
CMemoryPool* CContainerPoolCollection::poolFor(std::size_t size)
{
    if (size <= kListNodeSize)
        return s_listNodePool;
    if (size <= kSetNodeSize)
        return s_setNodePool;
    return s_mapNodePool;
}

void* CContainerPoolCollection::allocate(std::size_t size)
{
    if (size > kMapNodeSize)
    {
        CMemoryPool::PoolHandler handler = CMemoryPool::getPoolEmptyHandler();
        TCSI_ASSERT_TEXT(handler != nullptr,
                         "CContainerPoolCollection::allocate - invalid size requested");
        // The value is 0 here, whereas a pool's own empty report passes its heap fallback count,
        // which starts at 1.
        handler("CContainerPoolCollection::allocate - invalid size requested", 0);
        return nullptr;
    }
    CMemoryPool* pool = poolFor(size);
    TCSI_ASSERT(pool != nullptr);
    return pool->allocate();
}

// The size must lead to the pool that served the node: a 16-byte node returned as 12 would reach
// the list pool, which takes a pointer outside its storage for a heap block.
void CContainerPoolCollection::deallocate(void* node, std::size_t size)
{
    CMemoryPool* pool = poolFor(size);
    TCSI_ASSERT(pool != nullptr);
    pool->deallocate(node);
}

void CContainerPoolCollection::getStatistics(CMemoryPool::CStatistics& list,
                                             CMemoryPool::CStatistics& set,
                                             CMemoryPool::CStatistics& map)
{
    TCSI_ASSERT(s_listNodePool != nullptr && s_setNodePool != nullptr && s_mapNodePool != nullptr);
    // The pools are read in turn, so the three results are no common snapshot while other threads
    // allocate.
    s_listNodePool->getStatistics(list);
    s_setNodePool->getStatistics(set);
    s_mapNodePool->getStatistics(map);
}

CMemoryPool* CContainerPoolCollection::getListNodePool()
{
    return s_listNodePool;
}

CMemoryPool* CContainerPoolCollection::getSetNodePool()
{
    return s_setNodePool;
}

CMemoryPool* CContainerPoolCollection::getMapNodePool()
{
    return s_mapNodePool;
}
