// Three node pools for the nodes of standard containers: "listNodePool" (12-byte blocks),
// "setNodePool" (20) and "mapNodePool" (28), 1000 blocks each. Created by the start-up sequence
// among the platform singletons and destroyed by the teardown (main thread); allocation and
// release may run on any thread in between.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"

#include <cstddef>

class CContainerPoolCollection
{
public:
    static constexpr uint16_t kBlocksPerPool = 1000;
    static constexpr std::size_t kListNodeSize = 12;
    static constexpr std::size_t kSetNodeSize = 20;
    static constexpr std::size_t kMapNodeSize = 28;

    // A second creation is a broken invariant.
    static void create();
    // Nothing when not created.
    static void destroy();

    // The smallest pool whose blocks fit size; a size above 28 tells the pool-empty handler
    // "CContainerPoolCollection::allocate - invalid size requested" and yields null (a broken
    // invariant when no handler is installed).
    static void* allocate(std::size_t size);
    static void deallocate(void* node, std::size_t size);
    static void getStatistics(CMemoryPool::CStatistics& list, CMemoryPool::CStatistics& set,
                              CMemoryPool::CStatistics& map);

    // The pools themselves (null before create and after destroy).
    static CMemoryPool* getListNodePool();
    static CMemoryPool* getSetNodePool();
    static CMemoryPool* getMapNodePool();

private:
    static CMemoryPool* poolFor(std::size_t size);
};
