#include "runtime/MSBI/CSewCombinationStitches.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace MSBI
{

CSMALLOBJECTPOOL_DEFINE(CSewCombinationStitches)

CSewPatternStitches* CSewCombinationStitches::addPattern(int16_t patternIndex, int16_t repeatCount,
                                                         const PARI::IParameterSet& parameters)
{
    if (m_patterns.empty())
        m_patterns.reserve(8);
    auto* pattern = new CSewPatternStitches(patternIndex, repeatCount, parameters);
    m_patterns.emplace_back(pattern);
    return pattern;
}

bool CSewCombinationStitches::getNextPattern(CPatternIterator& it,
                                             CSewPatternStitchesPtr& out) const
{
    if (it >= m_patterns.size())
        return false;
    out = m_patterns[it++];
    return true;
}

void CSewCombinationStitches::getExtent(int32_t& minX, int32_t& minY, int32_t& maxX,
                                        int32_t& maxY) const
{
    int32_t x = m_originX;
    int32_t y = m_originY;
    minX = maxX = x;
    minY = maxY = y;
    for (const CSewPatternStitchesPtr& pattern : m_patterns)
    {
        CSewPatternStitches::CSegmentIterator segments;
        pattern->getFirstSegment(segments);
        CSewSegmentStitchesPtr segment;
        while (pattern->getNextSegment(segments, segment))
        {
            CSewSegmentStitches::CSewStitchIterator stitches;
            segment->getFirstStitch(stitches);
            while (const CSewSegmentStitches::CStitch* stitch = segment->getNextStitch(stitches))
            {
                x += stitch->getFirstDelta();
                y += stitch->getSecondDelta();
                if (x < minX)
                    minX = x;
                else if (x > maxX)
                    maxX = x;
                if (y < minY)
                    minY = y;
                else if (y > maxY)
                    maxY = y;
            }
        }
    }
}

void CSewCombinationStitches::getTotalDelta(int32_t& sumX, int32_t& sumY) const
{
    sumX = 0;
    sumY = 0;
    for (const CSewPatternStitchesPtr& pattern : m_patterns)
    {
        int32_t x = 0;
        int32_t y = 0;
        pattern->getTotalDelta(x, y);
        sumX += x;
        sumY += y;
    }
}

void CSewCombinationStitches::moveTo(CSewCombinationStitches& target)
{
    if (&target == this)
        return;
    target.clearPatterns();
    if (!m_patterns.empty())
        target.m_patterns.reserve(m_patterns.size());
    for (const CSewPatternStitchesPtr& pattern : m_patterns)
        target.m_patterns.push_back(pattern);
    target.m_originX = m_originX;
    target.m_originY = m_originY;
    clearPatterns();
}

void CSewCombinationStitches::addRef()
{
    OSSI::interlockedIncrement(m_refCount);
}

void CSewCombinationStitches::release()
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace MSBI
