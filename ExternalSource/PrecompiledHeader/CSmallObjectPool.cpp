// The growing small-object pool. Chunks are kept by index, as the vector moves them when it
// grows. A returned block is searched from the chunk that took the last return, alternately one
// chunk lower and one higher, as frees tend to come back near the last one.
#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"

#include <new>
#include <utility>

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

void* CSmallObjectPool::allocate()
{
    CMutexGuard guard(m_mutex);
    if (m_allocChunk == kNoChunk || m_chunks[m_allocChunk].blocksAvailable == 0)
    {
        m_allocChunk = kNoChunk;
        // With every block live there is no free one to look for: filling a large pool would
        // otherwise scan all chunks once per chunk added.
        const bool full = m_live == m_chunks.size() * static_cast<std::size_t>(m_numBlocks);
        for (std::size_t i = 0; !full && i < m_chunks.size(); ++i)
            if (m_chunks[i].blocksAvailable > 0)
            {
                m_allocChunk = i;
                break;
            }
        if (m_allocChunk == kNoChunk)
        {
            auto* data = static_cast<unsigned char*>(
                ::operator new(static_cast<std::size_t>(m_numBlocks) * m_blockSize, std::nothrow));
            TCSI_ASSERT(data != nullptr);
            for (unsigned i = 0; i < m_numBlocks; ++i)
                data[static_cast<std::size_t>(i) * m_blockSize] = static_cast<unsigned char>(i + 1);
            m_chunks.push_back(Chunk{m_numBlocks, 0, data});
            m_allocChunk = m_chunks.size() - 1;
            m_deallocChunk = 0;
        }
    }
    Chunk& chunk = m_chunks[m_allocChunk];
    TCSI_ASSERT(chunk.blocksAvailable > 0);
    unsigned char* block =
        chunk.data + static_cast<std::size_t>(chunk.firstAvailableBlock) * m_blockSize;
    chunk.firstAvailableBlock = *block;
    --chunk.blocksAvailable;
    if (++m_live > m_highWaterMark)
        m_highWaterMark = m_live;
    return block;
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
    const std::size_t start = m_deallocChunk == kNoChunk ? 0 : m_deallocChunk;
    std::size_t lower = start;
    std::size_t upper = start + 1;
    while (lower != kNoChunk || upper < m_chunks.size())
    {
        if (lower != kNoChunk)
        {
            if (contains(m_chunks[lower], block))
                return lower;
            lower = lower == 0 ? kNoChunk : lower - 1;
        }
        if (upper < m_chunks.size())
        {
            if (contains(m_chunks[upper], block))
                return upper;
            ++upper;
        }
    }
    return kNoChunk;
}

void CSmallObjectPool::deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    CMutexGuard guard(m_mutex);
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
    ++chunk.blocksAvailable;
    --m_live;
    if (chunk.blocksAvailable == m_numBlocks)
        releaseFreeChunk(index);
}

// Keeps at most one entirely free chunk, at the end of the vector.
void CSmallObjectPool::releaseFreeChunk(std::size_t index)
{
    const std::size_t last = m_chunks.size() - 1;
    if (index == last)
    {
        if (last > 0 && m_chunks[last - 1].blocksAvailable == m_numBlocks)
        {
            ::operator delete(m_chunks[last].data);
            m_chunks.pop_back();
            m_allocChunk = 0;
            m_deallocChunk = 0;
        }
        return;
    }
    if (m_chunks[last].blocksAvailable == m_numBlocks)
    {
        ::operator delete(m_chunks[last].data);
        m_chunks.pop_back();
        // The freed chunk takes the end, so a free chunk is never left behind a used one.
        std::swap(m_chunks[index], m_chunks.back());
        m_allocChunk = m_chunks.size() - 1;
        m_deallocChunk = m_allocChunk;
    }
    else
    {
        std::swap(m_chunks[index], m_chunks[last]);
        m_allocChunk = last;
    }
}

std::size_t CSmallObjectPool::getChunkCount()
{
    CMutexGuard guard(m_mutex);
    return m_chunks.size();
}

std::size_t CSmallObjectPool::getLiveCount()
{
    CMutexGuard guard(m_mutex);
    return m_live;
}

std::size_t CSmallObjectPool::getHighWaterMark()
{
    CMutexGuard guard(m_mutex);
    return m_highWaterMark;
}
