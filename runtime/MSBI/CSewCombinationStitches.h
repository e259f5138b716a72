// The stitches a combination will sew, as the sewing controller sends them to the screen: the
// combination's origin and its patterns, each with its segments and their stitches as relative
// steps. Reference-counted and pooled, so a large tree crosses threads without being copied;
// built on the sewing controller's thread, only read after sending.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "runtime/MSBI/CSewPatternStitches.h"
#include "runtime/MSBI/TSewStitchesPtr.h"

#include <cstdint>
#include <vector>

namespace MSBI
{

class CSewCombinationStitches
{
    CSMALLOBJECTPOOL_DECLARE(CSewCombinationStitches)

public:
    using CPatternIterator = std::vector<CSewPatternStitchesPtr>::size_type;

    CSewCombinationStitches() = default;
    virtual ~CSewCombinationStitches() = default;
    CSewCombinationStitches(const CSewCombinationStitches&) = delete;
    CSewCombinationStitches& operator=(const CSewCombinationStitches&) = delete;

    // Appends a new pattern, held by the combination; it shares the given set's parameters.
    CSewPatternStitches* addPattern(int16_t patternIndex, int16_t repeatCount,
                                    const PARI::IParameterSet& parameters);
    void getFirstPattern(CPatternIterator& it) const { it = 0; }
    // Gives the pattern at the iterator and advances; false at the end (out unchanged).
    bool getNextPattern(CPatternIterator& it, CSewPatternStitchesPtr& out) const;
    void clearPatterns() { m_patterns.clear(); }
    int32_t getPatternCount() const { return static_cast<int32_t>(m_patterns.size()); }

    void getOrigin(int32_t& x, int32_t& y) const
    {
        x = m_originX;
        y = m_originY;
    }
    void setOrigin(int32_t x, int32_t y)
    {
        m_originX = x;
        m_originY = y;
    }

    // The smallest and largest positions reached, starting at the origin and following every
    // step once (repeat counts are not applied).
    void getExtent(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const;
    // The sums of all steps, each segment once, without the origin.
    void getTotalDelta(int32_t& sumX, int32_t& sumY) const;
    // Hands the patterns (shared, not copied) and the origin to target, which drops its own
    // patterns first; this combination keeps its origin and is left without patterns.
    void moveTo(CSewCombinationStitches& target);

    void addRef();
    // The last release deletes the combination.
    void release();

private:
    std::vector<CSewPatternStitchesPtr> m_patterns;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    uint16_t m_refCount = 0;
};

using CSewCombinationStitchesPtr = TSewStitchesPtr<CSewCombinationStitches>;

} // namespace MSBI
