// Tests of a process's own pools: a pool lives as long as the process and tells its heap blocks
// at the first one and then at 10, 100, 1000 ..., so a test that wants to see the next heap
// block told must first account for the heap blocks earlier tests of the process took.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"

#include <cstdint>
#include <vector>

namespace CMemoryPoolTest
{

// Takes blocks, and gives them back at once, until the pool's next heap block is one it tells.
// Call it while the test holds none of the pool's blocks: the padding crosses no report.
inline void bringToOneBeforeTheNextReport(CMemoryPool& pool)
{
    uint32_t report = 1;
    while (report <= pool.getHeapAllocationCount())
        report *= 10;
    std::vector<void*> padding;
    while (pool.getHeapAllocationCount() + 1 < report)
        padding.push_back(pool.allocate());
    for (void* block : padding)
        pool.deallocate(block);
}

} // namespace CMemoryPoolTest
