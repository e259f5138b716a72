// The in-operations that change the geometry of the sewn pattern: offset, scale and
// cutting-space width in X (guarded while the machine runs and fitted to the resolution),
// scale in Y, tapering length, the pattern offsets inside a combination, orientation,
// horizontal mirroring, elongation, and the allowed needle-bar range that becomes the
// processor's restricted X range.
//
// Created, owned and registered by the operations registry; they run on the sewing controller
// thread.
#pragma once

#include "sewing_production/SWC/CInOperation.h"

namespace SWC
{

// SEW_OFFSET_X, written only while an X change is allowed.
class CInOpOffsetX : public CInOperation
{
public:
    explicit CInOpOffsetX(ISewingController* controller) : CInOperation(controller, "CInOpOffsetX")
    {
    }
    void notifyChange(const PARI::CParameterPtr& parameter) override;
    void notifyRelativeChange(const PARI::CParameterPtr& parameter) override;
};

// SEW_SCALE_X, SEW_SCALE_Y: a new value is written as given; a change of the value is first put
// on the resolution grid, and only while an X change is allowed.
class CInOpScaleXY : public CInOperation
{
public:
    explicit CInOpScaleXY(ISewingController* controller) : CInOperation(controller, "CInOpScaleXY")
    {
    }
    void notifyRelativeChange(const PARI::CParameterPtr& parameter) override;
};

// SEW_PATTERN_CUTTING_SPACE_WIDTH: only changes of the value, fitted as the scale's; a new
// value is written by the generic in-operation registered after this one.
class CInOpPatternCuttingSpaceWidth : public CInOperation
{
public:
    explicit CInOpPatternCuttingSpaceWidth(ISewingController* controller)
        : CInOperation(controller, "CInOpPatternCuttingSpaceWidth")
    {
    }
    void notifyChange(const PARI::CParameterPtr& parameter) override;
    void notifyRelativeChange(const PARI::CParameterPtr& parameter) override;
};

// SEW_PATTERN_TAPERING_LENGTH: a change moves the length by at least the current segment's
// extent in Y, in the direction asked for.
class CInOpPatternTaperingLength : public CInOperation
{
public:
    explicit CInOpPatternTaperingLength(ISewingController* controller)
        : CInOperation(controller, "CInOpPatternTaperingLength")
    {
    }
    void notifyChange(const PARI::CParameterPtr& parameter) override;
};

// The four pattern offsets of a combination: handed to the stitch manager in combination mode
// (the balances only while the combination is not rotated), then the control link is
// rewritten with force so that the processor re-evaluates it.
class CInOpChangePatternOffset : public CInOperation
{
public:
    explicit CInOpChangePatternOffset(ISewingController* controller)
        : CInOperation(controller, "CInOpChangePatternOffset")
    {
    }
    void notifyChange(const PARI::CParameterPtr& parameter) override;
};

// SEW_COMBINATION_MIRROR_HORIZONTAL: written, the current pattern restarted, and, once the
// processor has processed, the combination reloaded and rewound to that pattern.
class CInOpMirrorHorizontal : public CInOperation
{
public:
    explicit CInOpMirrorHorizontal(ISewingController* controller)
        : CInOperation(controller, "CInOpMirrorHorizontal")
    {
    }
    void notifyChange(const PARI::CParameterPtr& parameter) override;
};

// TAV_ALLOWED_NEEDLE_BAR_RANGE becomes SEW_RESTRICTED_RANGE_X (value 0, the allowed width
// around it, the tolerance kept inside or added), then the sewing tool's adequacy is checked.
class CInOpAllowedNeedleBarRange : public CInOperation
{
public:
    explicit CInOpAllowedNeedleBarRange(ISewingController* controller)
        : CInOperation(controller, "CInOpAllowedNeedleBarRange")
    {
    }
    void notifyChange(const PARI::CParameterPtr& parameter) override;
};

// Written as their base writes them.
class CInOpOrientationAngle : public CInOperation
{
public:
    explicit CInOpOrientationAngle(ISewingController* controller)
        : CInOperation(controller, "CInOpOrientationAngle")
    {
    }
};

class CInOpElongation : public CInOperation
{
public:
    explicit CInOpElongation(ISewingController* controller)
        : CInOperation(controller, "CInOpElongation")
    {
    }
};

} // namespace SWC
