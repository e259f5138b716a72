#include "runtime/MSBI/CSewPatternStitches.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/OSSI/IOSServiceMGR.h"

namespace MSBI
{

CSMALLOBJECTPOOL_DEFINE(CSewPatternStitches)

CSewPatternStitches::CSewPatternStitches(int16_t patternIndex, int16_t repeatCount,
                                         const PARI::IParameterSet& parameters)
    : m_patternIndex(patternIndex), m_repeatCount(repeatCount)
{
    m_parameters = parameters;
}

CSewSegmentStitches* CSewPatternStitches::addSegment(int16_t segmentIndex, int16_t repeatCount)
{
    if (m_segments.empty())
        m_segments.reserve(8);
    auto* segment = new CSewSegmentStitches(segmentIndex, repeatCount);
    m_segments.emplace_back(segment);
    return segment;
}

bool CSewPatternStitches::getNextSegment(CSegmentIterator& it, CSewSegmentStitchesPtr& out) const
{
    if (it >= m_segments.size())
        return false;
    out = m_segments[it++];
    return true;
}

int32_t CSewPatternStitches::getPatternType() const
{
    PARI::CParameterPtr parameter;
    m_parameters.getParameter(parameter, PARI::SEW_PATTERN_TYPE);
    if (parameter.isNull() || parameter.get()->isUndefined(PARI::TEMP, true))
        return DEFAULT_PATTERN_TYPE;
    const PARI::CVariant* value = parameter.get()->getValue(PARI::TEMP, true);
    if (value == nullptr || !value->isNumeric())
        return DEFAULT_PATTERN_TYPE;
    return value->getLong();
}

void CSewPatternStitches::getTotalDelta(int32_t& sumX, int32_t& sumY) const
{
    sumX = 0;
    sumY = 0;
    for (const CSewSegmentStitchesPtr& segment : m_segments)
    {
        int32_t x = 0;
        int32_t y = 0;
        segment->getTotalDelta(x, y);
        sumX += x;
        sumY += y;
    }
}

void CSewPatternStitches::addRef()
{
    OSSI::interlockedIncrement(m_refCount);
}

void CSewPatternStitches::release()
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace MSBI
