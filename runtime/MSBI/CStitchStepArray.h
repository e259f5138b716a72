// The stitch data of a design recalculation as they travel over the bus: a fixed number of
// steps of three bytes each (x step and y step as signed bytes, the stitch function code), in
// the order the design's stitch walk hands them out. The count is fixed when the array is made;
// an index at or past it is a broken invariant. The array is counted (16 bits, changed through
// the operating-system services' atomic counters) and held through CStitchListPtr, so the
// designs' thread, the bus thread and the recalculation service may share it; its steps are
// written by one thread before it is sent and only read afterwards.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"

#include <cstdint>
#include <vector>

namespace MSBI
{

class CStitchStepArray
{
public:
    struct SStep
    {
        int8_t dx = 0;
        int8_t dy = 0;
        uint8_t function = 0;
    };

    // count steps of (0, 0, 0); a negative count is a broken invariant.
    explicit CStitchStepArray(int count);
    CStitchStepArray(const CStitchStepArray&) = delete;
    CStitchStepArray& operator=(const CStitchStepArray&) = delete;

    int getCount() const { return static_cast<int>(m_steps.size()); }
    void setStep(int index, int8_t dx, int8_t dy, uint8_t function);
    const SStep& getStep(int index) const;

    void addRef() const;
    // The last release deletes the array.
    void release() const;

private:
    ~CStitchStepArray() = default;

    std::vector<SStep> m_steps;
    mutable uint16_t m_refCount = 0;
};

// The counted handle of a stitch step array; empty when made by default.
class CStitchListPtr : public RcHandle<CStitchStepArray>
{
public:
    using RcHandle<CStitchStepArray>::RcHandle;
    CStitchListPtr() = default;
};

} // namespace MSBI
