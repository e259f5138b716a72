#include "ui_framework/UIF/CUIFSmallObjectAllocator.h"
#include "ui_framework/UIF/CUIFSmallObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

using UIF::CUIFSmallObjectAllocator;

namespace allocatortest
{

std::vector<const unsigned char*> chunkData(const CUIFSmallObjectAllocator& a, std::size_t size)
{
    std::vector<const unsigned char*> out;
    for (const auto& chunk : a.getChunks(size))
        out.push_back(chunk.data);
    return out;
}

TEST(CUIFSmallObjectAllocator, BlocksPerChunk)
{
    const std::pair<std::size_t, int> cases[] = {{1, 255},  {4, 255}, {8, 255}, {12, 170},
                                                 {16, 128}, {32, 64}, {64, 32}};
    for (auto [size, count] : cases)
        EXPECT_EQ(count, CUIFSmallObjectAllocator::blocksPerChunk(size)) << size;
}

TEST(CUIFSmallObjectAllocator, ChunksFillAndTheOnlyFreeChunkStays)
{
    CUIFSmallObjectAllocator a;
    std::vector<void*> blocks;
    for (int i = 0; i < 255; ++i)
        blocks.push_back(a.allocate(8));
    ASSERT_EQ(1u, a.getChunks(8).size());
    EXPECT_EQ(0, a.getChunks(8)[0].freeBlocks);
    // Blocks follow each other in the chunk, handed out in order.
    EXPECT_EQ(static_cast<unsigned char*>(blocks[0]) + 8, blocks[1]);

    void* extra = a.allocate(8);
    EXPECT_EQ(2u, a.getChunks(8).size());
    a.deallocate(extra, 8);
    // The second chunk is free but the last one, with a used chunk before it: it stays.
    ASSERT_EQ(2u, a.getChunks(8).size());
    EXPECT_EQ(255, a.getChunks(8)[1].freeBlocks);

    for (void* b : blocks)
        a.deallocate(b, 8);
    // Both free: the last one goes, the first stays.
    ASSERT_EQ(1u, a.getChunks(8).size());
    EXPECT_EQ(255, a.getChunks(8)[0].freeBlocks);
}

TEST(CUIFSmallObjectAllocator, FreedChunksMoveToTheEndAndOnlyOneStays)
{
    CUIFSmallObjectAllocator a;
    std::vector<std::vector<void*>> perChunk(3);
    for (auto& chunk : perChunk)
        for (int i = 0; i < 255; ++i)
            chunk.push_back(a.allocate(8));
    const std::vector<const unsigned char*> start = chunkData(a, 8);
    ASSERT_EQ(3u, start.size());

    for (void* b : perChunk[0])
        a.deallocate(b, 8);
    // The first chunk, now free, changes places with the last.
    EXPECT_EQ(chunkData(a, 8), (std::vector<const unsigned char*>{start[2], start[1], start[0]}));

    for (void* b : perChunk[2])
        a.deallocate(b, 8);
    // The free chunk at the end is released; the newly freed one stays first.
    EXPECT_EQ(chunkData(a, 8), (std::vector<const unsigned char*>{start[2], start[1]}));
    EXPECT_EQ(255, a.getChunks(8)[0].freeBlocks);
    // The next allocation comes from that free chunk.
    auto* next = static_cast<unsigned char*>(a.allocate(8));
    EXPECT_TRUE(next >= start[2] && next < start[2] + 255 * 8);
    a.deallocate(next, 8);
    for (void* b : perChunk[1])
        a.deallocate(b, 8);
}

TEST(CUIFSmallObjectAllocator, SizesHaveTheirOwnSortedAllocatorsAndLargeOnesTheHeap)
{
    CUIFSmallObjectAllocator a;
    void* large = a.allocate(65);
    void* b16 = a.allocate(16);
    void* b12 = a.allocate(12);
    void* b64 = a.allocate(64);
    void* b8 = a.allocate(8);
    EXPECT_EQ(a.getBlockSizes(), (std::vector<std::size_t>{8, 12, 16, 64}));
    EXPECT_EQ(1u, a.getChunks(12).size());
    EXPECT_EQ(1u, a.getChunks(16).size());
    EXPECT_TRUE(a.getChunks(65).empty());
    std::memset(large, 0x5a, 65); // a whole heap block (ASan checks it)
    a.deallocate(large, 65);
    a.deallocate(b16, 16);
    a.deallocate(b12, 12);
    a.deallocate(b64, 64);
    a.deallocate(b8, 8);
}

TEST(CUIFSmallObjectAllocator, RandomRunKeepsBlocksApartAndAtMostOneFreeChunk)
{
    CUIFSmallObjectAllocator a;
    const std::size_t sizes[] = {4, 8, 12, 16, 24, 40, 64};
    struct Live
    {
        unsigned char* block;
        std::size_t size;
        unsigned char mark;
    };
    std::vector<Live> live;
    std::mt19937 random(52);
    unsigned char mark = 0;
    for (int step = 0; step < 40000; ++step)
    {
        // Phases of growth and of shrinking, so chunks are made and given back.
        const bool grow = (step / 5000) % 2 == 0 ? random() % 4 != 0 : random() % 4 == 0;
        if (grow || live.empty())
        {
            const std::size_t size = sizes[random() % std::size(sizes)];
            auto* block = static_cast<unsigned char*>(a.allocate(size));
            std::memset(block, ++mark, size);
            live.push_back({block, size, mark});
        }
        else
        {
            const std::size_t i = random() % live.size();
            const Live l = live[i];
            // Nobody else wrote into the block while it was handed out.
            for (std::size_t b = 0; b < l.size; ++b)
                ASSERT_EQ(l.mark, l.block[b]) << "step " << step;
            a.deallocate(l.block, l.size);
            live[i] = live.back();
            live.pop_back();
        }
        if (step % 997 != 0)
            continue;
        // The plain model: per size, the blocks in use are the live ones, and at most one chunk
        // is completely free.
        std::map<std::size_t, std::size_t> liveCount;
        for (const Live& l : live)
            ++liveCount[l.size];
        for (std::size_t size : sizes)
        {
            const auto chunks = a.getChunks(size);
            const std::size_t perChunk = CUIFSmallObjectAllocator::blocksPerChunk(size);
            std::size_t used = 0, free = 0;
            for (std::size_t c = 0; c < chunks.size(); ++c)
            {
                used += perChunk - chunks[c].freeBlocks;
                if (chunks[c].freeBlocks == perChunk)
                    ++free;
            }
            EXPECT_EQ(liveCount[size], used) << size;
            EXPECT_LE(free, 1u) << size;
            EXPECT_GE(chunks.size() * perChunk, liveCount[size]);
        }
    }
    for (const Live& l : live)
        a.deallocate(l.block, l.size);
}

TEST(CUIFSmallObjectAllocatorDeathTest, ForeignReleasesAreBrokenInvariants)
{
    CUIFSmallObjectAllocator a;
    void* b = a.allocate(8);
    unsigned char outside[8];
    EXPECT_DEATH(a.deallocate(b, 24), "never allocated");
    EXPECT_DEATH(a.deallocate(outside, 8), "not from");
    EXPECT_DEATH(a.deallocate(static_cast<unsigned char*>(b) + 1, 8), "block boundary");
    a.deallocate(b, 8);
}

// A block released twice, while its chunk holds other blocks (first, last, in the middle of
// the free list) or nothing else, is a broken invariant before it reaches the free list.
TEST(CUIFSmallObjectAllocatorDeathTest, ABlockReleasedTwiceIsABrokenInvariant)
{
    CUIFSmallObjectAllocator a;
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(a.allocate(8));
    a.deallocate(blocks[1], 8);
    a.deallocate(blocks[3], 8);
    for (int i : {1, 3})
        EXPECT_DEATH(a.deallocate(blocks[i], 8), "released twice") << i;
    for (int i : {0, 2})
        a.deallocate(blocks[i], 8);
    EXPECT_DEATH(a.deallocate(blocks[2], 8), "released twice");
    a.deallocate(blocks[4], 8);
    EXPECT_DEATH(a.deallocate(blocks[4], 8), "released twice");
    // Unharmed: the blocks come back once each.
    std::vector<void*> again;
    for (int i = 0; i < 5; ++i)
        again.push_back(a.allocate(8));
    std::sort(again.begin(), again.end());
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(again, blocks);
    for (void* b : again)
        a.deallocate(b, 8);
}

struct Small : UIF::CUIFSmallObject
{
    char bytes[20];
};
struct Large : UIF::CUIFSmallObject
{
    char bytes[100];
};

TEST(CUIFSmallObject, SmallObjectsComeFromTheProcessAllocator)
{
    CUIFSmallObjectAllocator& a = CUIFSmallObjectAllocator::getInstance();
    Small* s = new Small();
    bool inChunk = false;
    for (const auto& chunk : a.getChunks(sizeof(Small)))
        inChunk = inChunk || (reinterpret_cast<unsigned char*>(s) >= chunk.data &&
                              reinterpret_cast<unsigned char*>(s) < chunk.data + 2048);
    EXPECT_TRUE(inChunk);
    delete s;
    Large* l = new Large();
    EXPECT_TRUE(a.getChunks(sizeof(Large)).empty());
    delete l;
}

} // namespace allocatortest
