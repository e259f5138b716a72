// The growing small-object pool. Chunks are kept by index, as the vector moves them when it
// grows. A returned block is looked for in the chunk that took the last return and the two
// beside it, as frees tend to come back near the last one, then in the index by address.
#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"

#include <algorithm>
#include <new>
#include <utility>

static_assert(CSmallObjectPool::kMaxBlockSize <= 4096, "a chunk is at most one page long");

uint8_t CSmallObjectPool::blocksPerChunk(unsigned blockSize)
{
    const unsigned chunkBytes = blockSize > 8 ? 4096 : 2048;
    unsigned count = chunkBytes / blockSize;
    if (count > 255)
        count = 255;
    if (count == 0)
    {
        count = 8 * blockSize;
        TCSI_ASSERT_TEXT(count <= 255, "small-object block size above 4096");
    }
    return static_cast<uint8_t>(count);
}

CSmallObjectPool::CSmallObjectPool(unsigned blockSize, const char* name)
    : m_blockSize(blockSize), m_numBlocks(0), m_name(name)
{
    TCSI_ASSERT(blockSize > 0);
    m_numBlocks = blocksPerChunk(blockSize);
}

CSmallObjectPool::~CSmallObjectPool()
{
    for (Chunk& chunk : m_chunks)
    {
        TCSI_ASSERT_TEXT(chunk.blocksAvailable == m_numBlocks,
                         "small-object pool destroyed with live blocks");
        ::operator delete(chunk.data);
    }
}

inline unsigned char* CSmallObjectPool::takeBlock()
{
    if (m_allocChunk == kNoChunk || m_chunks[m_allocChunk].blocksAvailable == 0) [[unlikely]]
        takeChunk();
    Chunk& chunk = m_chunks[m_allocChunk];
    TCSI_ASSERT(chunk.blocksAvailable > 0);
    unsigned char* block =
        chunk.data + static_cast<std::size_t>(chunk.firstAvailableBlock) * m_blockSize;
    chunk.firstAvailableBlock = *block;
    if (--chunk.blocksAvailable == 0)
        markAvailable(m_allocChunk, false);
    if (++m_live > m_highWaterMark)
        m_highWaterMark = m_live;
    return block;
}

void* CSmallObjectPool::allocate()
{
    CGuard guard(m_lock);
    return takeBlock();
}

void CSmallObjectPool::allocate(void** blocks, std::size_t count)
{
    CGuard guard(m_lock);
    std::size_t i = 0;
    while (i < count)
    {
        if (m_allocChunk == kNoChunk || m_chunks[m_allocChunk].blocksAvailable == 0)
            takeChunk();
        // As many blocks as the chunk has and the batch needs, down its free list; the
        // chunk's counts are written back once.
        Chunk& chunk = m_chunks[m_allocChunk];
        const std::size_t taken = std::min<std::size_t>(count - i, chunk.blocksAvailable);
        unsigned char* const data = chunk.data;
        const std::size_t size = m_blockSize;
        std::size_t next = chunk.firstAvailableBlock;
        for (const std::size_t end = i + taken; i < end; ++i)
        {
            unsigned char* block = data + next * size;
            next = *block;
            blocks[i] = block;
        }
        chunk.firstAvailableBlock = static_cast<uint8_t>(next);
        chunk.blocksAvailable = static_cast<uint8_t>(chunk.blocksAvailable - taken);
        if (chunk.blocksAvailable == 0)
            markAvailable(m_allocChunk, false);
        m_live += taken;
        if (m_live > m_highWaterMark)
            m_highWaterMark = m_live;
    }
}

// Out of line, so that the usual allocation, from the chunk it took last, stays short.
[[gnu::noinline]] void CSmallObjectPool::takeChunk()
{
    // The first chunk with a free block, as a search from the first chunk would find.
    m_allocChunk = firstAvailableChunk();
    if (m_allocChunk != kNoChunk)
        return;
    auto* data = static_cast<unsigned char*>(
        ::operator new(static_cast<std::size_t>(m_numBlocks) * m_blockSize, std::nothrow));
    TCSI_ASSERT(data != nullptr);
    for (unsigned i = 0; i < m_numBlocks; ++i)
        data[static_cast<std::size_t>(i) * m_blockSize] = static_cast<unsigned char>(i + 1);
    m_chunks.push_back(Chunk{m_numBlocks, 0, data});
    m_allocChunk = m_chunks.size() - 1;
    insertStart(data, m_allocChunk);
    markAvailable(m_allocChunk, true);
    m_deallocChunk = 0;
}

bool CSmallObjectPool::contains(const Chunk& chunk, const unsigned char* block) const
{
    const auto address = reinterpret_cast<uintptr_t>(block);
    const auto first = reinterpret_cast<uintptr_t>(chunk.data);
    return address >= first && address < first + static_cast<uintptr_t>(m_numBlocks) * m_blockSize;
}

std::size_t CSmallObjectPool::findChunk(const unsigned char* block) const
{
    if (m_chunks.empty())
        return kNoChunk;
    // Returns mostly come back to the chunk of the last one or next to it.
    const std::size_t start = m_deallocChunk < m_chunks.size() ? m_deallocChunk : 0;
    if (contains(m_chunks[start], block))
        return start;
    if (start > 0 && contains(m_chunks[start - 1], block))
        return start - 1;
    if (start + 1 < m_chunks.size() && contains(m_chunks[start + 1], block))
        return start + 1;
    return lookupByAddress(block);
}

inline void CSmallObjectPool::giveBack(void* pointer)
{
    auto* block = static_cast<unsigned char*>(pointer);
    const std::size_t index = findChunk(block);
    TCSI_ASSERT_TEXT(index != kNoChunk, "block returned to a small-object pool it is not from");
    m_deallocChunk = index;
    Chunk& chunk = m_chunks[index];
    const std::size_t offset = static_cast<std::size_t>(block - chunk.data);
    TCSI_ASSERT_TEXT(offset % m_blockSize == 0, "small-object block off a block boundary");
    TCSI_ASSERT_TEXT(chunk.blocksAvailable < m_numBlocks, "small-object block returned twice");
    *block = chunk.firstAvailableBlock;
    chunk.firstAvailableBlock = static_cast<uint8_t>(offset / m_blockSize);
    if (chunk.blocksAvailable++ == 0)
        markAvailable(index, true);
    --m_live;
    if (chunk.blocksAvailable == m_numBlocks)
        releaseFreeChunk(index);
}

void CSmallObjectPool::deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    CGuard guard(m_lock);
    giveBack(pointer);
}

void CSmallObjectPool::deallocate(void* const* blocks, std::size_t count)
{
    CGuard guard(m_lock);
    for (std::size_t i = 0; i < count; ++i)
        if (blocks[i] != nullptr)
            giveBack(blocks[i]);
}

// Keeps at most one entirely free chunk, at the end of the vector.
void CSmallObjectPool::releaseFreeChunk(std::size_t index)
{
    const std::size_t last = m_chunks.size() - 1;
    if (index == last)
    {
        if (last > 0 && m_chunks[last - 1].blocksAvailable == m_numBlocks)
        {
            popLastChunk();
            m_allocChunk = 0;
            m_deallocChunk = 0;
        }
        return;
    }
    if (m_chunks[last].blocksAvailable == m_numBlocks)
    {
        popLastChunk();
        // The freed chunk takes the end, so a free chunk is never left behind a used one.
        swapChunks(index, m_chunks.size() - 1);
        m_allocChunk = m_chunks.size() - 1;
        m_deallocChunk = m_allocChunk;
    }
    else
    {
        swapChunks(index, last);
        m_allocChunk = last;
    }
}

void CSmallObjectPool::markAvailable(std::size_t index, bool available)
{
    const std::size_t word = index / 64;
    const uint64_t bit = uint64_t(1) << (index % 64);
    if (word >= m_available.size())
        m_available.resize(word + 1, 0);
    if (available)
    {
        m_available[word] |= bit;
        if (word < m_availableFrom)
            m_availableFrom = word;
    }
    else
    {
        m_available[word] &= ~bit;
    }
}

std::size_t CSmallObjectPool::firstAvailableChunk()
{
    for (; m_availableFrom < m_available.size(); ++m_availableFrom)
        if (m_available[m_availableFrom] != 0)
            return m_availableFrom * 64 +
                   static_cast<std::size_t>(__builtin_ctzll(m_available[m_availableFrom]));
    return kNoChunk;
}

void CSmallObjectPool::swapChunks(std::size_t first, std::size_t second)
{
    if (first == second)
        return;
    std::swap(m_chunks[first], m_chunks[second]);
    m_starts[findStart(m_chunks[first].data)].index = first;
    m_starts[findStart(m_chunks[second].data)].index = second;
    markAvailable(first, m_chunks[first].blocksAvailable > 0);
    markAvailable(second, m_chunks[second].blocksAvailable > 0);
}

void CSmallObjectPool::popLastChunk()
{
    const std::size_t last = m_chunks.size() - 1;
    eraseStart(m_chunks[last].data);
    ::operator delete(m_chunks[last].data);
    markAvailable(last, false);
    m_chunks.pop_back();
}

std::size_t CSmallObjectPool::slotOf(uintptr_t page) const
{
    // Runs of 16 neighbouring pages keep neighbouring slots, so chunks made and freed one after
    // the other meet the same cache lines; the runs themselves are spread by Fibonacci hashing
    // over the power-of-two table (at least 64 slots).
    const uint64_t run = ((page >> 4) * UINT64_C(0x9E3779B97F4A7C15)) >> 32;
    return static_cast<std::size_t>((run << 4) | (page & 15)) & (m_starts.size() - 1);
}

void CSmallObjectPool::insertStart(const unsigned char* data, std::size_t index)
{
    // At most half full, so probe runs stay short and always end at an empty slot.
    if (2 * (m_startCount + 1) > m_starts.size())
    {
        std::vector<Start> old(m_starts.size() < 32 ? 64 : 2 * m_starts.size(), Start{nullptr, 0});
        old.swap(m_starts);
        m_startCount = 0;
        for (const Start& start : old)
            if (start.data != nullptr)
                insertStart(start.data, start.index);
    }
    std::size_t slot = slotOf(reinterpret_cast<uintptr_t>(data) >> kPageShift);
    while (m_starts[slot].data != nullptr)
        slot = (slot + 1) & (m_starts.size() - 1);
    m_starts[slot] = Start{data, index};
    ++m_startCount;
}

std::size_t CSmallObjectPool::findStart(const unsigned char* data) const
{
    std::size_t slot = slotOf(reinterpret_cast<uintptr_t>(data) >> kPageShift);
    while (m_starts[slot].data != data)
    {
        TCSI_ASSERT(m_starts[slot].data != nullptr);
        slot = (slot + 1) & (m_starts.size() - 1);
    }
    return slot;
}

void CSmallObjectPool::eraseStart(const unsigned char* data)
{
    // Deletion by shifting back the entries of the run behind the freed slot that may move.
    const std::size_t mask = m_starts.size() - 1;
    std::size_t hole = findStart(data);
    m_starts[hole] = Start{nullptr, 0};
    --m_startCount;
    for (std::size_t slot = (hole + 1) & mask; m_starts[slot].data != nullptr;
         slot = (slot + 1) & mask)
    {
        const std::size_t home =
            slotOf(reinterpret_cast<uintptr_t>(m_starts[slot].data) >> kPageShift);
        // The entry may fill the hole unless its home lies cyclically in (hole, slot].
        const bool stays =
            hole < slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
        if (stays)
            continue;
        m_starts[hole] = m_starts[slot];
        m_starts[slot] = Start{nullptr, 0};
        hole = slot;
    }
}

std::size_t CSmallObjectPool::lookupByAddress(const unsigned char* block) const
{
    if (m_starts.empty())
        return kNoChunk;
    const uintptr_t page = reinterpret_cast<uintptr_t>(block) >> kPageShift;
    // A chunk holding the block starts in its page or, being at most a page long, the one before.
    for (const uintptr_t startPage : {page, page - 1})
    {
        for (std::size_t slot = slotOf(startPage); m_starts[slot].data != nullptr;
             slot = (slot + 1) & (m_starts.size() - 1))
        {
            const Start& start = m_starts[slot];
            if ((reinterpret_cast<uintptr_t>(start.data) >> kPageShift) == startPage &&
                contains(m_chunks[start.index], block))
                return start.index;
        }
    }
    return kNoChunk;
}

std::size_t CSmallObjectPool::getChunkCount()
{
    CGuard guard(m_lock);
    return m_chunks.size();
}

std::size_t CSmallObjectPool::getLiveCount()
{
    CGuard guard(m_lock);
    return m_live;
}

std::size_t CSmallObjectPool::getHighWaterMark()
{
    CGuard guard(m_lock);
    return m_highWaterMark;
}
