// Tests of a process's own pools: a pool lives as long as the process and tells its heap blocks
// at the first one and then at 10, 100, 1000 ..., so a test that wants to see the next heap
// block told must first account for the heap blocks earlier tests of the process took.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"

#include <cstdint>
#include <vector>

namespace CMemoryPoolTest
{

// Takes blocks, and gives them back, until the pool's next heap block is one it tells. The
// pool's own blocks are held meanwhile so that the rest come from the heap, and each heap block
// goes back at once: the memory stays that of one block. Each run that crosses a report makes
// the next run's padding ten times longer, so this suits a few repeats of a test, not hundreds.
// Call it while the test holds none of the pool's blocks: the padding crosses no report.
inline void bringToOneBeforeTheNextReport(CMemoryPool& pool)
{
    uint32_t report = 1;
    while (report <= pool.getHeapAllocationCount())
        report *= 10;
    std::vector<void*> own;
    while (pool.getHeapAllocationCount() + 1 < report)
    {
        void* block = pool.allocate();
        if (pool.indexOf(block) != CMemoryPool::kNoIndex)
            own.push_back(block);
        else
            pool.deallocate(block);
    }
    for (void* block : own)
        pool.deallocate(block);
}

} // namespace CMemoryPoolTest
