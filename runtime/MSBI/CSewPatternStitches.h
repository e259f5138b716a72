// One pattern of a stitch snapshot: its parameters (shared with the set they came from), its
// index and repeat count, and its segments. Built on the sewing controller's thread and only
// read after sending; objects come from the class's small-object pool.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "parameters/PARI/CReadParamSet.h"
#include "runtime/MSBI/CSewSegmentStitches.h"
#include "runtime/MSBI/TSewStitchesPtr.h"

#include <cstdint>
#include <vector>

namespace MSBI
{

class CSewPatternStitches
{
    CSMALLOBJECTPOOL_DECLARE(CSewPatternStitches)

public:
    using CSegmentIterator = std::vector<CSewSegmentStitchesPtr>::size_type;

    // The pattern type when the parameters give none.
    static constexpr int32_t DEFAULT_PATTERN_TYPE = 4;

    CSewPatternStitches(int16_t patternIndex, int16_t repeatCount,
                        const PARI::IParameterSet& parameters);
    virtual ~CSewPatternStitches() = default;
    CSewPatternStitches(const CSewPatternStitches&) = delete;
    CSewPatternStitches& operator=(const CSewPatternStitches&) = delete;

    // Appends a new segment, held by the pattern.
    CSewSegmentStitches* addSegment(int16_t segmentIndex, int16_t repeatCount);
    void getFirstSegment(CSegmentIterator& it) const { it = 0; }
    // Gives the segment at the iterator and advances; false at the end (out unchanged).
    bool getNextSegment(CSegmentIterator& it, CSewSegmentStitchesPtr& out) const;

    PARI::CReadParamSet& getParameters() { return m_parameters; }
    int16_t getPatternIndex() const { return m_patternIndex; }
    int16_t getRepeatCount() const { return m_repeatCount; }
    // The numeric value of SEW_PATTERN_TYPE in the highest set layer, else 4.
    int32_t getPatternType() const;
    // The sums of the steps of all segments, each segment once.
    void getTotalDelta(int32_t& sumX, int32_t& sumY) const;
    size_t getSegmentCapacity() const { return m_segments.capacity(); }

    void addRef();
    // The last release deletes the pattern.
    void release();

private:
    PARI::CReadParamSet m_parameters;
    int16_t m_patternIndex;
    int16_t m_repeatCount;
    std::vector<CSewSegmentStitchesPtr> m_segments;
    uint16_t m_refCount = 0;
};

using CSewPatternStitchesPtr = TSewStitchesPtr<CSewPatternStitches>;

} // namespace MSBI
