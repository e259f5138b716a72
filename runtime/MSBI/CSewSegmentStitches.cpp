#include "runtime/MSBI/CSewSegmentStitches.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace MSBI
{

CSMALLOBJECTPOOL_DEFINE(CSewSegmentStitches)
CSMALLOBJECTPOOL_DEFINE(CSewSegmentStitches::CStitch)

CSewSegmentStitches::CSewSegmentStitches(int16_t segmentIndex, int16_t repeatCount)
    : m_segmentIndex(segmentIndex), m_repeatCount(repeatCount)
{
    m_stitches.reserve(30);
}

CSewSegmentStitches::~CSewSegmentStitches()
{
    for (CStitch* stitch : m_stitches)
        delete stitch;
}

void CSewSegmentStitches::addStitch(int32_t dx, int32_t dy, int16_t xBalance, int16_t yBalance,
                                    uint8_t isMove)
{
    m_stitches.push_back(new CStitch(dx, dy, xBalance, yBalance, isMove));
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
