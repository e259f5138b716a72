#include "runtime/MSBI/CSewSegmentStitches.h"

#include "runtime/OSSI/IOSServiceMGR.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace MSBI
{

CSMALLOBJECTPOOL_DEFINE(CSewSegmentStitches)
CSMALLOBJECTPOOL_DEFINE(CSewSegmentStitches::CStitch)

namespace
{
// Stitches taken from or given back to their pool under one hold of its lock.
constexpr std::size_t kStitchBatch = 64;
} // namespace

CSewSegmentStitches::CSewSegmentStitches(int16_t segmentIndex, int16_t repeatCount)
    : m_segmentIndex(segmentIndex), m_repeatCount(repeatCount)
{
    m_stitches.reserve(30);
}

// A stitch's destructor does nothing, so its blocks go back to the pool a batch at a time.
CSewSegmentStitches::~CSewSegmentStitches()
{
    static_assert(std::is_trivially_destructible_v<CStitch>);
    void* blocks[kStitchBatch];
    for (std::size_t done = 0; done < m_stitches.size();)
    {
        const std::size_t count = std::min(m_stitches.size() - done, kStitchBatch);
        std::copy_n(m_stitches.begin() + static_cast<std::ptrdiff_t>(done), count, blocks);
        CStitch::getSmallObjectPool().deallocate(blocks, count);
        done += count;
    }
}

void CSewSegmentStitches::addStitch(int32_t dx, int32_t dy, int16_t xBalance, int16_t yBalance,
                                    uint8_t isMove)
{
    m_stitches.push_back(new CStitch(dx, dy, xBalance, yBalance, isMove));
}

void CSewSegmentStitches::addStitches(const CStitch* stitches, std::size_t count)
{
    const std::size_t first = m_stitches.size();
    if (m_stitches.capacity() < first + count)
        m_stitches.reserve(first + count);
    m_stitches.resize(first + count);
    CStitch** out = m_stitches.data() + first;
    CSmallObjectPool& pool = CStitch::getSmallObjectPool();
    void* blocks[kStitchBatch];
    for (std::size_t done = 0; done < count;)
    {
        const std::size_t batch = std::min(count - done, kStitchBatch);
        pool.allocate(blocks, batch);
        for (std::size_t i = 0; i < batch; ++i)
            out[done + i] = ::new (blocks[i]) CStitch(stitches[done + i]);
        done += batch;
    }
}

const CSewSegmentStitches::CStitch* CSewSegmentStitches::getNextStitch(CSewStitchIterator& it) const
{
    if (it >= m_stitches.size())
        return nullptr;
    return m_stitches[it++];
}

void CSewSegmentStitches::getTotalDelta(int32_t& sumX, int32_t& sumY) const
{
    sumX = 0;
    sumY = 0;
    for (const CStitch* stitch : m_stitches)
    {
        sumX += stitch->getFirstDelta();
        sumY += stitch->getSecondDelta();
    }
}

void CSewSegmentStitches::addRef()
{
    OSSI::interlockedIncrement(m_refCount);
}

void CSewSegmentStitches::release()
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace MSBI
