/*
 * Drives CMemoryPool through its whole life: blocks go out in index order, freed ones wait in a
 * queue, and the heap serves requests once the queue is empty. A block's address tells where it
 * belongs, so deallocate() takes both kinds and indexOf() gives kNoIndex for a heap block. The
 * same pool is then tested behind a class's new and delete, behind the three container node pools,
 * and from several threads. The handler for an empty pool is shared by all pools, so tests that
 * set it also take it off.
 */
#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "ExternalSource/PrecompiledHeader/CContainerPoolCollection.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

// A class that lives in a pool of its own.
class CPooledRecord
{
    CMEMORYPOOL_DECLARE(CPooledRecord)
public:
    int32_t value = 0;
    int32_t other = 0;
};
// Four blocks only, so that six objects in the test below run past the pool into the heap.
CMEMORYPOOL_DEFINE(CPooledRecord, 4)

class CLargerRecord : public CPooledRecord
{
public:
    // Makes the class larger than CPooledRecord, whose operators it inherits, so that their size
    // check has something to refuse.
    int64_t extra = 0;
};

} // namespace

class MemoryPool : public ::testing::Test
{
protected:
    MemoryPool()
    {
        // In this style a death test starts the program afresh and runs the test again up to the
        // death statement, instead of going on from a fork, which is unreliable once threads
        // exist.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        OSSWin32::COSServiceMGR::installDefault();
    }
};

TEST_F(MemoryPool, HandsOutInIndexOrderThenHeapThenReusesFreedBlock)
{
    CMemoryPool pool(8, 16, "test");
    std::vector<void*> blocks;
    for (uint16_t i = 0; i < 8; ++i)
    {
        blocks.push_back(pool.allocate());
        EXPECT_EQ(blocks.back(), pool.blockAt(i));
        EXPECT_EQ(pool.indexOf(blocks.back()), i);
    }
    void* fromHeap = pool.allocate();
    ASSERT_NE(fromHeap, nullptr);
    // kNoIndex is how a caller tells a heap block from one of the pool's own.
    EXPECT_EQ(pool.indexOf(fromHeap), CMemoryPool::kNoIndex);
    EXPECT_EQ(pool.getHeapAllocationCount(), 1u);
    EXPECT_EQ(pool.getFreeCount(), 0);

    pool.deallocate(blocks[3]);
    EXPECT_EQ(pool.getFreeCount(), 1);
    // Block 3 is the only free one, so it has to be the next handed out.
    EXPECT_EQ(pool.allocate(), pool.blockAt(3));

    pool.deallocate(fromHeap);
    // The heap block went back to the heap: the free count covers the pool's own blocks and must
    // not grow here.
    EXPECT_EQ(pool.getFreeCount(), 0);
    for (void* block : blocks)
        pool.deallocate(block);
    EXPECT_EQ(pool.getFreeCount(), 8);
}

TEST_F(MemoryPool, FreedBlocksComeBackFirstFreedFirstReused)
{
    CMemoryPool pool(4, 8, "test");
    void* a = pool.allocate();
    void* b = pool.allocate();
    void* c = pool.allocate();
    void* d = pool.allocate();
    pool.deallocate(c);
    pool.deallocate(a);
    // All four blocks were out, so the queue holds c and then a. A stack would hand out a first.
    EXPECT_EQ(pool.allocate(), c);
    EXPECT_EQ(pool.allocate(), a);
    for (void* block : {a, b, c, d})
        pool.deallocate(block);
}

// 20,000 blocks of 120 bytes (128 with the flag ahead of each) are 2.56 MB: storage of whole
// 2 MiB pages from the aligned heap, handed out, written to their last byte and given back like
// any pool's, and freed with the pool (the sanitizers see a wrong free or a write past the end).
TEST_F(MemoryPool, ALargePoolStartsOnAHugePageAndServesEveryBlockToItsLastByte)
{
    constexpr uint16_t count = 20000;
    constexpr unsigned size = 120;
    auto pool = std::make_unique<CMemoryPool>(count, size, "large");
    constexpr uintptr_t hugePage = uintptr_t{2} << 20;
    // The storage starts on the 2 MiB boundary and the first block's flag lies ahead of the block,
    // so block 0 is kBlockAlignment bytes further on.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pool->blockAt(0)) % hugePage,
              CMemoryPool::kBlockAlignment);
    std::vector<void*> blocks;
    for (uint16_t i = 0; i < count; ++i)
    {
        void* block = pool->allocate();
        ASSERT_EQ(block, pool->blockAt(i));
        std::memset(block, 0xA5, size);
        blocks.push_back(block);
    }
    EXPECT_EQ(pool->getFreeCount(), 0);
    EXPECT_EQ(pool->indexOf(blocks.back()), count - 1);
    // 120 + 8 bytes is one whole step from block to block, so this address is where block 20000
    // would start: aligned like a block, but one past the last index, 19999.
    EXPECT_EQ(pool->indexOf(static_cast<unsigned char*>(blocks.back()) + size + 8),
              CMemoryPool::kNoIndex);
    for (void* block : blocks)
        pool->deallocate(block);
    EXPECT_EQ(pool->getFreeCount(), count);
    pool.reset();
}

TEST_F(MemoryPool, StatisticsAndHighWaterMark)
{
    CMemoryPool pool(5, 8, "stats");
    EXPECT_STREQ(pool.getName(), "stats");
    EXPECT_EQ(pool.getCount(), 5);
    EXPECT_EQ(pool.getBlockSize(), 8u);
    CMemoryPool::CStatistics statistics;
    pool.getStatistics(statistics);
    EXPECT_EQ(statistics.blockCount, 5u);
    EXPECT_EQ(statistics.freeBlocks, 5u);
    EXPECT_EQ(statistics.minFree, 5u);
    EXPECT_EQ(pool.getHighWaterMark(), 0);

    std::vector<void*> blocks;
    for (int k = 1; k <= 3; ++k)
    {
        blocks.push_back(pool.allocate());
        pool.getStatistics(statistics);
        // After k blocks are taken 5 - k are free, and with nothing returned yet the minimum falls
        // along with it: 4, 3, 2.
        EXPECT_EQ(statistics.freeBlocks, 5u - k);
        EXPECT_EQ(statistics.minFree, 5u - k);
        EXPECT_EQ(pool.getUsedCount(), k);
    }
    for (void* block : blocks)
        pool.deallocate(block);
    pool.getStatistics(statistics);
    EXPECT_EQ(statistics.freeBlocks, 5u);
    // The minimum stays at 5 - 3 = 2 after all blocks are back. The high-water mark is the same
    // fact seen from the other side: 3 in use at once.
    EXPECT_EQ(statistics.minFree, 2u);
    EXPECT_EQ(pool.getHighWaterMark(), 3);
}

TEST_F(MemoryPool, HeapBlockReturnedGoesToHeap)
{
    CMemoryPool pool(2, 8, "test");
    // An address outside the pool's storage is taken for a heap block, so this one comes from
    // ::operator new, as a fallback block would. Neither it nor null changes the free count.
    void* foreign = ::operator new(8);
    pool.deallocate(foreign);
    pool.deallocate(nullptr);
    EXPECT_EQ(pool.getFreeCount(), 2);
}

TEST_F(MemoryPool, BlockReturnedTwiceIsFatal)
{
    CMemoryPool pool(4, 8, "test");
    void* a = pool.allocate();
    void* b = pool.allocate();
    pool.deallocate(a);
    // b is still in use, so the ring does not overfill: the in-use flag catches it.
    EXPECT_DEATH(pool.deallocate(a), "block returned to its pool twice");
    // The second return of a happened in the death test's child process. In this process a was
    // returned once and only b is still out.
    pool.deallocate(b);
}

TEST_F(MemoryPool, ReturnToPoolWithNothingInUseIsFatal)
{
    CMemoryPool pool(4, 8, "test");
    // No block was ever handed out, so block 2 is still marked free. Returning by index goes
    // through the same check as returning by address.
    EXPECT_DEATH(pool.deallocate(pool.blockAt(2)), "block returned to its pool twice");
    EXPECT_DEATH(pool.freeIndex(0), "block returned to its pool twice");
}

TEST_F(MemoryPool, MisalignedOrOutOfRangeIsFatal)
{
    CMemoryPool pool(4, 8, "test");
    void* a = pool.allocate();
    // One byte into block 0 is inside the pool's storage but not at the start of a block, so it is
    // refused and not taken for a heap block.
    EXPECT_DEATH(pool.deallocate(static_cast<char*>(a) + 1), "misaligned");
    EXPECT_DEATH(pool.blockAt(4), "index < m_count");
    EXPECT_DEATH(CMemoryPool(65534, 4, "huge"), "count <= kMaxCount");
    // kNoIndex is a valid argument both ways, unlike index 4: blockAt() answers null and
    // freeIndex() returns without an error.
    EXPECT_EQ(pool.blockAt(CMemoryPool::kNoIndex), nullptr);
    pool.freeIndex(CMemoryPool::kNoIndex);
    pool.deallocate(a);
}

TEST_F(MemoryPool, PooledClassUsesItsPoolAndFallsBackToHeap)
{
    CMemoryPool& pool = CPooledRecord::getMemoryPool();
    EXPECT_STREQ(pool.getName(), "CPooledRecord");
    EXPECT_EQ(pool.getBlockSize(), sizeof(CPooledRecord));
    std::vector<CPooledRecord*> records;
    for (int i = 0; i < 6; ++i)
        records.push_back(new CPooledRecord);
    // Records 0 to 3 fill the pool and records 4 and 5 come from the heap. The used count leaves
    // those two out, so it is 4 and not 6.
    EXPECT_EQ(CPooledRecord::getPoolUsedCount(), 4);
    EXPECT_EQ(pool.indexOf(records[4]), CMemoryPool::kNoIndex);
    for (CPooledRecord* record : records)
        delete record;
    EXPECT_EQ(CPooledRecord::getPoolUsedCount(), 0);
    EXPECT_EQ(pool.getHighWaterMark(), 4);
    // The inherited operators serve objects of exactly sizeof(CPooledRecord) bytes; a larger
    // derived class would write past its block.
    EXPECT_DEATH(delete new CLargerRecord, "size == sizeof\\(CPooledRecord\\)");
}

TEST_F(MemoryPool, ManyThreadsNeverShareABlock)
{
    CMemoryPool pool(64, 8, "threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&pool, t] {
            for (int round = 0; round < 500; ++round)
            {
                std::vector<int32_t*> mine;
                for (int i = 0; i < 24; ++i) // 4 x 24 > 64: some come from the heap
                {
                    auto* block = static_cast<int32_t*>(pool.allocate());
                    *block = t * 1000 + i;
                    mine.push_back(block);
                }
                for (int i = 0; i < 24; ++i)
                {
                    // The value names its thread and block, for example 2005 for block 5 of thread
                    // 2. If two threads held the same block, one would find the other's number
                    // here.
                    EXPECT_EQ(*mine[i], t * 1000 + i);
                    pool.deallocate(mine[i]);
                }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(pool.getFreeCount(), 64);
    // Up to 96 blocks can be out at once, but those from the heap do not count towards the mark,
    // so it cannot pass 64.
    EXPECT_LE(pool.getHighWaterMark(), 64);
}

TEST_F(MemoryPool, ContainerPoolsPickBySize)
{
    CContainerPoolCollection::create();
    struct Case
    {
        std::size_t size;
        CMemoryPool* pool;
    };
    // The sizes lie on both sides of each limit: up to 12 bytes go to the list pool, 13 to 20 to
    // the set pool and 21 to 28 to the map pool.
    const Case cases[] = {{1, CContainerPoolCollection::getListNodePool()},
                          {12, CContainerPoolCollection::getListNodePool()},
                          {13, CContainerPoolCollection::getSetNodePool()},
                          {20, CContainerPoolCollection::getSetNodePool()},
                          {21, CContainerPoolCollection::getMapNodePool()},
                          {28, CContainerPoolCollection::getMapNodePool()}};
    for (const Case& c : cases)
    {
        void* node = CContainerPoolCollection::allocate(c.size);
        EXPECT_NE(c.pool->indexOf(node), CMemoryPool::kNoIndex) << c.size;
        CContainerPoolCollection::deallocate(node, c.size);
    }
    EXPECT_STREQ(CContainerPoolCollection::getListNodePool()->getName(), "listNodePool");
    EXPECT_STREQ(CContainerPoolCollection::getSetNodePool()->getName(), "setNodePool");
    EXPECT_STREQ(CContainerPoolCollection::getMapNodePool()->getName(), "mapNodePool");
    CMemoryPool::CStatistics list;
    CMemoryPool::CStatistics set;
    CMemoryPool::CStatistics map;
    CContainerPoolCollection::getStatistics(list, set, map);
    EXPECT_EQ(list.blockCount, 1000u);
    EXPECT_EQ(set.freeBlocks, 1000u);
    // The loop gave each node back before taking the next, so at most one block was out: 1000 - 1
    // = 999.
    EXPECT_EQ(map.minFree, 999u);

    // Static because the handler below captures nothing and could not reach a local variable.
    static std::string reported;
    CMemoryPool::setPoolEmptyHandler([](const char* text, int value) {
        reported = std::string(text) + "/" + std::to_string(value);
    });
    // 29 bytes is one more than the largest node. With a handler set the request is reported and
    // answered with null; with none set, as further down, it is fatal.
    EXPECT_EQ(CContainerPoolCollection::allocate(29), nullptr);
    EXPECT_EQ(reported, "CContainerPoolCollection::allocate - invalid size requested/0");
    CMemoryPool::setPoolEmptyHandler(nullptr);
    EXPECT_DEATH(CContainerPoolCollection::allocate(29), "invalid size requested");
    EXPECT_DEATH(CContainerPoolCollection::create(), "Assertion failed!");

    CContainerPoolCollection::destroy();
    EXPECT_EQ(CContainerPoolCollection::getListNodePool(), nullptr);
    // Destroying twice is allowed, while creating twice is fatal.
    CContainerPoolCollection::destroy();
}

TEST_F(MemoryPool, HeapFallbackIsReportedByNameOnceThenAtPowersOfTen)
{
    static std::vector<std::string> reports;
    // The vector is static and would otherwise still hold the reports of an earlier run when the
    // test is repeated in one process.
    reports.clear();
    CMemoryPool::setPoolEmptyHandler([](const char* text, int value) {
        reports.push_back(std::string(text) + "/" + std::to_string(value));
    });
    CMemoryPool pool(2, 8, "tinyPool");
    std::vector<void*> blocks;
    for (int i = 0; i < 2 + 120; ++i)
        blocks.push_back(pool.allocate());
    // Of the 122 requests the pool serves 2 and the heap 120, so the reports come at 1, 10 and
    // 100, and 1000 is not reached.
    EXPECT_EQ(reports, (std::vector<std::string>{"tinyPool/1", "tinyPool/10", "tinyPool/100"}));
    EXPECT_EQ(pool.getHeapAllocationCount(), 120u);
    EXPECT_EQ(pool.getHighWaterMark(), 2);

    // Blocks coming back do not reset the count: the next fallback goes on from 120.
    for (void* block : blocks)
        pool.deallocate(block);
    EXPECT_EQ(pool.getUsedCount(), 0);
    EXPECT_EQ(pool.getHighWaterMark(), 2);
    CMemoryPool::setPoolEmptyHandler(nullptr);
}

TEST_F(MemoryPool, EmptyHandlerThatAllocatesFromTheEmptyPoolIsNotReentered)
{
    static CMemoryPool* pool = nullptr;
    static int calls = 0;
    calls = 0;
    CMemoryPool local(1, 8, "selfPool");
    pool = &local;
    void* held = local.allocate();
    CMemoryPool::setPoolEmptyHandler([](const char*, int) {
        ++calls;
        // The only block is held, so this takes a second heap block and returns it at once. The
        // heap count becomes 2 while the handler has still run once.
        pool->deallocate(pool->allocate());
    });
    void* fromHeap = local.allocate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(local.getHeapAllocationCount(), 2u);
    CMemoryPool::setPoolEmptyHandler(nullptr);
    local.deallocate(fromHeap);
    local.deallocate(held);
}
