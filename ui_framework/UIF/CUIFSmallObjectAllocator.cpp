// The small-object allocator of the framework objects. Fixed allocators and chunks are kept by
// index, as the vectors move them when they grow.
#include "ui_framework/UIF/CUIFSmallObjectAllocator.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <new>
#include <utility>

namespace UIF
{

static_assert(CUIFSmallObjectAllocator::kMaxObjectSize < 255,
              "an allocator's index by block size is held in a byte");

uint8_t CUIFSmallObjectAllocator::blocksPerChunk(std::size_t blockSize)
{
    TCSI_ASSERT_TEXT(blockSize > 0, "small-object block size 0");
    std::size_t count = kChunkBytes / blockSize;
    if (count > 255)
        count = 255;
    if (count == 0)
        count = 8 * blockSize;
    TCSI_ASSERT_TEXT(count <= 255, "small-object blocks per chunk above 255");
    return static_cast<uint8_t>(count);
}

CUIFSmallObjectAllocator::CFixedAllocator::CFixedAllocator(std::size_t blockSize)
    : m_blockSize(blockSize), m_reciprocal((uint64_t{1} << 32) / blockSize + 1),
      m_blocksPerChunk(blocksPerChunk(blockSize))
{
}

CUIFSmallObjectAllocator::CFixedAllocator::~CFixedAllocator()
{
    for (Chunk& chunk : m_chunks)
    {
        TCSI_ASSERT_TEXT(chunk.freeBlocks == m_blocksPerChunk,
                         "small-object allocator destroyed with live blocks");
        ::operator delete(chunk.data);
    }
}

CUIFSmallObjectAllocator::CFixedAllocator::CFixedAllocator(CFixedAllocator&& other) noexcept
    : m_blockSize(other.m_blockSize), m_reciprocal(other.m_reciprocal),
      m_blocksPerChunk(other.m_blocksPerChunk), m_chunks(std::move(other.m_chunks)),
      m_allocChunk(other.m_allocChunk), m_releaseChunk(other.m_releaseChunk)
{
    other.m_chunks.clear();
}

CUIFSmallObjectAllocator::CFixedAllocator&
CUIFSmallObjectAllocator::CFixedAllocator::operator=(CFixedAllocator&& other) noexcept
{
    if (this != &other)
    {
        std::swap(m_blockSize, other.m_blockSize);
        std::swap(m_reciprocal, other.m_reciprocal);
        std::swap(m_blocksPerChunk, other.m_blocksPerChunk);
        std::swap(m_chunks, other.m_chunks);
        std::swap(m_allocChunk, other.m_allocChunk);
        std::swap(m_releaseChunk, other.m_releaseChunk);
    }
    return *this;
}

void* CUIFSmallObjectAllocator::CFixedAllocator::allocate()
{
    if (m_allocChunk == kNone || m_chunks[m_allocChunk].freeBlocks == 0)
        findAllocChunk();
    Chunk& chunk = m_chunks[m_allocChunk];
    unsigned char* block = chunk.data + static_cast<std::size_t>(chunk.firstFree) * m_blockSize;
    chunk.markFree(chunk.firstFree, false);
    chunk.firstFree = *block;
    --chunk.freeBlocks;
    return block;
}

// Out of line: most allocations find a block in the chunk of the last one, and with the search
// and the making of a chunk inlined every allocation paid for their saved registers.
[[gnu::noinline]] void CUIFSmallObjectAllocator::CFixedAllocator::findAllocChunk()
{
    m_allocChunk = kNone;
    for (std::size_t i = 0; i < m_chunks.size(); ++i)
        if (m_chunks[i].freeBlocks > 0)
        {
            m_allocChunk = i;
            break;
        }
    if (m_allocChunk == kNone)
    {
        m_chunks.reserve(m_chunks.size() + 1);
        auto* data = static_cast<unsigned char*>(
            ::operator new(static_cast<std::size_t>(m_blocksPerChunk) * m_blockSize));
        Chunk fresh{data, 0, m_blocksPerChunk, {0, 0, 0, 0}};
        for (unsigned i = 0; i < m_blocksPerChunk; ++i)
            data[i * m_blockSize] = static_cast<unsigned char>(i + 1);
        // The free bits a word at a time: set bit by bit, each bit waited for the last.
        for (unsigned word = 0; word * 64 < m_blocksPerChunk; ++word)
        {
            const unsigned bits = std::min(64U, unsigned{m_blocksPerChunk} - word * 64);
            fresh.freeBits[word] = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
        }
        m_chunks.push_back(fresh);
        m_allocChunk = m_chunks.size() - 1;
        m_releaseChunk = 0;
    }
}

bool CUIFSmallObjectAllocator::CFixedAllocator::contains(const Chunk& chunk,
                                                         const unsigned char* block) const
{
    const auto address = reinterpret_cast<uintptr_t>(block);
    const auto first = reinterpret_cast<uintptr_t>(chunk.data);
    return address >= first && address < first + m_blocksPerChunk * m_blockSize;
}

// Outwards from the chunk of the last release: that one, one after, one before, two after ...
// The first is tried inline: a window's objects mostly go back to the chunk of the one before.
std::size_t CUIFSmallObjectAllocator::CFixedAllocator::findChunk(const unsigned char* block) const
{
    if (m_releaseChunk != kNone && m_releaseChunk < m_chunks.size() &&
        contains(m_chunks[m_releaseChunk], block))
        return m_releaseChunk;
    return searchChunk(block);
}

[[gnu::noinline]] std::size_t
CUIFSmallObjectAllocator::CFixedAllocator::searchChunk(const unsigned char* block) const
{
    if (m_chunks.empty())
        return kNone;
    TCSI_ASSERT_TEXT(m_releaseChunk == kNone || m_releaseChunk < m_chunks.size(),
                     "small-object release cursor outside the chunks");
    // The chunk of the last release was tried by findChunk already.
    const std::size_t start = m_releaseChunk == kNone ? 0 : m_releaseChunk;
    if (m_releaseChunk == kNone && contains(m_chunks[start], block))
        return start;
    std::size_t below = start, above = start + 1;
    while (below > 0 || above < m_chunks.size())
    {
        if (above < m_chunks.size())
        {
            if (contains(m_chunks[above], block))
                return above;
            ++above;
        }
        if (below > 0)
        {
            --below;
            if (contains(m_chunks[below], block))
                return below;
        }
    }
    return kNone;
}

void CUIFSmallObjectAllocator::CFixedAllocator::deallocate(unsigned char* block)
{
    const std::size_t index = findChunk(block);
    // Left alone, a foreign block would be threaded into a free list and handed out again.
    TCSI_ASSERT_TEXT(index != kNone, "block released to a small-object allocator it is not from");
    m_releaseChunk = index;
    Chunk& chunk = m_chunks[index];
    const std::size_t offset = static_cast<std::size_t>(block - chunk.data);
    const std::size_t slot = slotOf(offset);
    TCSI_ASSERT_TEXT(slot * m_blockSize == offset, "small-object block off a block boundary");
    // Threaded into the free list a second time, the block would be handed out twice.
    TCSI_ASSERT_TEXT(!chunk.isFree(slot), "small-object block released twice");
    chunk.markFree(slot, true);
    *block = chunk.firstFree;
    chunk.firstFree = static_cast<uint8_t>(slot);
    ++chunk.freeBlocks;
    if (chunk.freeBlocks == m_blocksPerChunk)
        releaseChunk(index);
}

// Keeps at most one completely free chunk: a chunk that empties while another is empty already
// means one of the two is given back. An emptied chunk that stays goes to the end of the array,
// unless the empty chunk at the end is given back instead.
void CUIFSmallObjectAllocator::CFixedAllocator::releaseChunk(std::size_t index)
{
    const std::size_t last = m_chunks.size() - 1;
    if (index != last && m_chunks[last].freeBlocks == m_blocksPerChunk)
    {
        ::operator delete(m_chunks[last].data);
        m_chunks.pop_back();
        m_allocChunk = index;
    }
    else
    {
        // Another empty chunk elsewhere (left by the case above).
        std::size_t other = kNone;
        for (std::size_t i = 0; i < m_chunks.size() && other == kNone; ++i)
            if (i != index && m_chunks[i].freeBlocks == m_blocksPerChunk)
                other = i;
        if (index == last)
        {
            if (other != kNone)
            {
                ::operator delete(m_chunks[last].data);
                m_chunks.pop_back();
                m_allocChunk = 0;
                m_releaseChunk = 0;
            }
        }
        else
        {
            std::swap(m_chunks[index], m_chunks[last]);
            m_allocChunk = last;
            if (other != kNone)
            {
                ::operator delete(m_chunks[last].data);
                m_chunks.pop_back();
                m_allocChunk = other;
            }
        }
    }
    // The release cursor may name a chunk that is gone; the search may start anywhere.
    if (m_releaseChunk >= m_chunks.size())
        m_releaseChunk = m_chunks.empty() ? kNone : m_chunks.size() - 1;
}

std::vector<CUIFSmallObjectAllocator::ChunkInfo>
CUIFSmallObjectAllocator::CFixedAllocator::getChunks() const
{
    std::vector<ChunkInfo> out;
    for (const Chunk& chunk : m_chunks)
        out.push_back(ChunkInfo{chunk.data, chunk.freeBlocks});
    return out;
}

CUIFSmallObjectAllocator::~CUIFSmallObjectAllocator() = default;

CUIFSmallObjectAllocator& CUIFSmallObjectAllocator::getInstance()
{
    static CUIFSmallObjectAllocator* instance = new CUIFSmallObjectAllocator();
    return *instance;
}

std::size_t CUIFSmallObjectAllocator::findAllocator(std::size_t size) const
{
    return size <= kMaxObjectSize && m_allocatorBySize[size] != 0
               ? static_cast<std::size_t>(m_allocatorBySize[size] - 1)
               : kNone;
}

std::size_t CUIFSmallObjectAllocator::makeAllocator(std::size_t size)
{
    TCSI_ASSERT_TEXT(size > 0, "small object of size 0");
    const auto place = std::lower_bound(
        m_allocators.begin(), m_allocators.end(), size,
        [](const CFixedAllocator& a, std::size_t s) { return a.getBlockSize() < s; });
    const auto index = static_cast<std::size_t>(place - m_allocators.begin());
    m_allocators.insert(place, CFixedAllocator(size));
    // The allocators behind the new one moved up by one.
    for (std::size_t i = 0; i < m_allocators.size(); ++i)
        m_allocatorBySize[m_allocators[i].getBlockSize()] = static_cast<uint8_t>(i + 1);
    return index;
}

void* CUIFSmallObjectAllocator::allocate(std::size_t size)
{
    if (size > kMaxObjectSize)
        return ::operator new(size);
    std::size_t index = findAllocator(size);
    if (index == kNone)
        index = makeAllocator(size);
    return m_allocators[index].allocate();
}

void CUIFSmallObjectAllocator::deallocate(void* block, std::size_t size)
{
    if (block == nullptr)
        return;
    if (size > kMaxObjectSize)
    {
        ::operator delete(block);
        return;
    }
    const std::size_t index = findAllocator(size);
    TCSI_ASSERT_TEXT(index != kNone, "small object released with a size that was never allocated");
    m_allocators[index].deallocate(static_cast<unsigned char*>(block));
}

std::vector<std::size_t> CUIFSmallObjectAllocator::getBlockSizes() const
{
    std::vector<std::size_t> out;
    for (const CFixedAllocator& a : m_allocators)
        out.push_back(a.getBlockSize());
    return out;
}

std::vector<CUIFSmallObjectAllocator::ChunkInfo>
CUIFSmallObjectAllocator::getChunks(std::size_t blockSize) const
{
    const std::size_t index = findAllocator(blockSize);
    return index == kNone ? std::vector<ChunkInfo>{} : m_allocators[index].getChunks();
}

} // namespace UIF
