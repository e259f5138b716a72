#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace
{

class CSmallRecord
{
    CSMALLOBJECTPOOL_DECLARE(CSmallRecord)
public:
    int32_t values[3] = {};
};
CSMALLOBJECTPOOL_DEFINE(CSmallRecord)

} // namespace

class SmallObjectPool : public ::testing::Test
{
protected:
    SmallObjectPool() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SmallObjectPool, BlocksPerChunk)
{
    const std::pair<unsigned, unsigned> cases[] = {{1, 255}, {8, 255}, {12, 255}, {28, 146},
                                                   {52, 78}, {64, 64}, {4096, 1}};
    for (const auto& [blockSize, blocks] : cases)
        EXPECT_EQ(CSmallObjectPool::blocksPerChunk(blockSize), blocks) << blockSize;
    EXPECT_DEATH(CSmallObjectPool(4097), "block size above 4096");
    EXPECT_DEATH(CSmallObjectPool(0), "blockSize > 0");
}

TEST_F(SmallObjectPool, FillsChunkInOrderThenAddsOne)
{
    CSmallObjectPool pool(52, "records");
    EXPECT_STREQ(pool.getName(), "records");
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 78; ++i)
        blocks.push_back(static_cast<unsigned char*>(pool.allocate()));
    for (int i = 1; i < 78; ++i)
        EXPECT_EQ(blocks[i] - blocks[0], 52 * i);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    // A block just freed is the next one handed out from its chunk.
    pool.deallocate(blocks[10]);
    EXPECT_EQ(pool.allocate(), blocks[10]);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    blocks.push_back(static_cast<unsigned char*>(pool.allocate()));
    EXPECT_EQ(pool.getChunkCount(), 2u);
    EXPECT_EQ(pool.getLiveCount(), 79u);
    EXPECT_EQ(pool.getHighWaterMark(), 79u);

    for (unsigned char* block : blocks)
        pool.deallocate(block);
    EXPECT_EQ(pool.getLiveCount(), 0u);
    EXPECT_EQ(pool.getHighWaterMark(), 79u);
}

// A batch takes and gives back blocks as as many single calls would: across a chunk's end,
// null ones skipped, the block freed last handed out first.
TEST_F(SmallObjectPool, BatchesActAsSingleCalls)
{
    CSmallObjectPool pool(1024); // 4 blocks a chunk
    const auto distance = [](void* from, void* to) {
        return static_cast<char*>(to) - static_cast<char*>(from);
    };
    void* blocks[6];
    pool.allocate(blocks, 6);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(distance(blocks[0], blocks[i]), 1024 * i);
    EXPECT_EQ(distance(blocks[4], blocks[5]), 1024);
    EXPECT_EQ(pool.getChunkCount(), 2u);
    EXPECT_EQ(pool.getLiveCount(), 6u);

    void* freed[] = {blocks[1], nullptr, blocks[4]};
    pool.deallocate(freed, 3);
    EXPECT_EQ(pool.getLiveCount(), 4u);
    void* again[2];
    pool.allocate(again, 2);
    EXPECT_EQ(again[0], blocks[4]);
    EXPECT_EQ(distance(blocks[4], again[1]), 2048);
    EXPECT_EQ(pool.getHighWaterMark(), 6u);

    void* rest[] = {blocks[0], blocks[2], blocks[3], blocks[5], again[0], again[1]};
    pool.deallocate(rest, 6);
    EXPECT_EQ(pool.getLiveCount(), 0u);
    EXPECT_EQ(pool.getChunkCount(), 1u);
}

TEST_F(SmallObjectPool, KeepsAtMostOneFreeChunk)
{
    CSmallObjectPool pool(52);
    std::vector<void*> first;
    std::vector<void*> second;
    for (int i = 0; i < 78; ++i)
        first.push_back(pool.allocate());
    for (int i = 0; i < 78; ++i)
        second.push_back(pool.allocate());
    EXPECT_EQ(pool.getChunkCount(), 2u);
    for (void* block : second)
        pool.deallocate(block);
    EXPECT_EQ(pool.getChunkCount(), 2u); // one empty chunk stays
    for (void* block : first)
        pool.deallocate(block);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    // The kept chunk serves the block freed last first.
    void* again = pool.allocate();
    EXPECT_EQ(again, first[77]);
    pool.deallocate(again);
}

TEST_F(SmallObjectPool, FreeChunkInTheMiddleMovesToTheEnd)
{
    CSmallObjectPool pool(1024); // 4 blocks a chunk
    std::vector<void*> blocks;
    for (int i = 0; i < 12; ++i)
        blocks.push_back(pool.allocate());
    EXPECT_EQ(pool.getChunkCount(), 3u);
    for (int i = 4; i < 8; ++i) // empty the middle chunk
        pool.deallocate(blocks[i]);
    EXPECT_EQ(pool.getChunkCount(), 3u);
    for (int i = 8; i < 12; ++i) // now the last chunk too: one of the two goes
        pool.deallocate(blocks[i]);
    EXPECT_EQ(pool.getChunkCount(), 2u);
    for (int i = 0; i < 4; ++i)
        pool.deallocate(blocks[i]);
    EXPECT_EQ(pool.getChunkCount(), 1u);
}

TEST_F(SmallObjectPool, FreeChunkNeverStaysBehindAUsedOne)
{
    CSmallObjectPool pool(1024); // 4 blocks a chunk
    std::vector<void*> blocks;
    for (int i = 0; i < 16; ++i) // chunks M, B, C, A
        blocks.push_back(pool.allocate());
    for (int i = 12; i < 16; ++i) // A empties and stays at the end
        pool.deallocate(blocks[i]);
    for (int i = 0; i < 4; ++i) // M empties: A goes
        pool.deallocate(blocks[i]);
    EXPECT_EQ(pool.getChunkCount(), 3u);
    for (int i = 4; i < 8; ++i) // B empties while C is in use: one free chunk only
        pool.deallocate(blocks[i]);
    EXPECT_EQ(pool.getChunkCount(), 2u);
    for (int i = 8; i < 12; ++i)
        pool.deallocate(blocks[i]);
    EXPECT_EQ(pool.getChunkCount(), 1u);
}

TEST_F(SmallObjectPool, BadReturnsAreFatal)
{
    CSmallObjectPool pool(16);
    auto* block = static_cast<unsigned char*>(pool.allocate());
    EXPECT_DEATH(pool.deallocate(block + 1), "off a block boundary");
    int outside = 0;
    EXPECT_DEATH(pool.deallocate(&outside), "not from");
    pool.deallocate(nullptr);
    pool.deallocate(block);
    EXPECT_DEATH(pool.deallocate(block), "returned twice");
    EXPECT_DEATH(
        {
            CSmallObjectPool leaking(16);
            leaking.allocate();
        },
        "destroyed with live blocks");
}

TEST_F(SmallObjectPool, ClassUsesItsPoolOnManyThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            std::vector<CSmallRecord*> records;
            for (int i = 0; i < 600; ++i)
            {
                records.push_back(new CSmallRecord);
                records.back()->values[0] = t * 1000 + i;
            }
            for (int i = 0; i < 600; ++i)
            {
                EXPECT_EQ(records[i]->values[0], t * 1000 + i);
                delete records[i];
            }
        });
    for (auto& thread : threads)
        thread.join();
    CSmallObjectPool& pool = CSmallRecord::getSmallObjectPool();
    EXPECT_STREQ(pool.getName(), "CSmallRecord");
    EXPECT_EQ(pool.getLiveCount(), 0u);
    EXPECT_LE(pool.getChunkCount(), 1u);
}

// Thousands of chunks, blocks returned in a scrambled order while others are taken: every
// block is found in its own chunk, handed out once at a time, and the pool ends with one chunk.
TEST_F(SmallObjectPool, ScrambledReturnsAcrossManyChunks)
{
    CSmallObjectPool pool(200); // 20 blocks a chunk
    std::vector<unsigned char*> live;
    std::set<unsigned char*> handedOut;
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 40000; ++i)
        {
            auto* block = static_cast<unsigned char*>(pool.allocate());
            ASSERT_TRUE(handedOut.insert(block).second);
            block[199] = static_cast<unsigned char>(i);
            live.push_back(block);
        }
        EXPECT_GE(pool.getChunkCount(), 2000u);
        // Return three blocks in four, picked at random.
        for (std::size_t n = live.size() * 3 / 4; n > 0; --n)
        {
            const std::size_t at = next() % live.size();
            handedOut.erase(live[at]);
            pool.deallocate(live[at]);
            live[at] = live.back();
            live.pop_back();
        }
        EXPECT_EQ(pool.getLiveCount(), live.size());
    }
    int outside = 0;
    EXPECT_DEATH(pool.deallocate(&outside), "not from");
    for (unsigned char* block : live)
        pool.deallocate(block);
    EXPECT_EQ(pool.getLiveCount(), 0u);
    EXPECT_EQ(pool.getChunkCount(), 1u);
}
