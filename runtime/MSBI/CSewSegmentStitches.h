// One segment of a stitch snapshot: its index, repeat count and stitches, each stitch a
// relative step with its balance values. Built on the sewing controller's thread, read on the
// user interface's after it has crossed the bus; never changed after sending, so readers take
// no lock. Objects and stitches come from their classes' small-object pools.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "runtime/MSBI/TSewStitchesPtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace MSBI
{

class CSewSegmentStitches
{
    CSMALLOBJECTPOOL_DECLARE(CSewSegmentStitches)

public:
    class CStitch
    {
        CSMALLOBJECTPOOL_DECLARE(CStitch)

    public:
        CStitch(int32_t dx, int32_t dy, int16_t xBalance, int16_t yBalance, uint8_t isMove)
            : m_isMove(isMove), m_xBalance(xBalance), m_dx(dx), m_yBalance(yBalance), m_dy(dy)
        {
        }

        // True when the step is not a sewn stitch.
        bool isMove() const { return m_isMove != 0; }
        int16_t getXBalance() const { return m_xBalance; }
        // The step in X.
        int32_t getFirstDelta() const { return m_dx; }
        int16_t getYBalance() const { return m_yBalance; }
        // The step in Y.
        int32_t getSecondDelta() const { return m_dy; }

    private:
        uint8_t m_isMove;
        int16_t m_xBalance;
        int32_t m_dx;
        int16_t m_yBalance;
        int32_t m_dy;
    };

    using CSewStitchIterator = std::vector<CStitch*>::size_type;

    explicit CSewSegmentStitches(int16_t segmentIndex, int16_t repeatCount = 1);
    virtual ~CSewSegmentStitches();
    CSewSegmentStitches(const CSewSegmentStitches&) = delete;
    CSewSegmentStitches& operator=(const CSewSegmentStitches&) = delete;

    void addStitch(int32_t dx, int32_t dy, int16_t xBalance, int16_t yBalance, uint8_t isMove);
    // Appends copies of count stitches, in order, as count calls of addStitch would; their
    // objects are taken from the pool a batch at a time, for a segment built whole.
    void addStitches(const CStitch* stitches, std::size_t count);
    void getFirstStitch(CSewStitchIterator& it) const { it = 0; }
    // The stitch at the iterator, advancing it; null at the end.
    const CStitch* getNextStitch(CSewStitchIterator& it) const;

    int16_t getSegmentIndex() const { return m_segmentIndex; }
    int16_t getRepeatCount() const { return m_repeatCount; }
    // The sums of the steps, each stitch once (repeat counts are not applied).
    void getTotalDelta(int32_t& sumX, int32_t& sumY) const;
    size_t getStitchCapacity() const { return m_stitches.capacity(); }

    void addRef();
    // The last release deletes the segment.
    void release();

private:
    int16_t m_segmentIndex;
    int16_t m_repeatCount;
    uint16_t m_refCount = 0;
    std::vector<CStitch*> m_stitches;
};

using CSewSegmentStitchesPtr = TSewStitchesPtr<CSewSegmentStitches>;

} // namespace MSBI
