// The fabric feed X: one work feed per stitch in millimetres, clamped to the symmetric range of
// the feed's last work-feed state (its largest feed both ways; default ±1.08 mm, ±48 steps while
// no feed takes moves). Sewing controller thread.
#pragma once

#include "actuators/FFXI/CMsgFFXSetMaxTraversingRangeMm.h"
#include "actuators/FFXI/CMsgFFXSetWorkFeedMm.h"
#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "sewing_production/SWC/TSwcMovingAxis.h"

namespace SWC
{

class CSwcAxisFabricFeedX
    : public TSwcReportingAxis<FFXI::CMsgFFXSetWorkFeedMm, FFXI::CMsgFFXSetMaxTraversingRangeMm,
                               FFXI::CMsgFFXWorkFeedStateChanged>
{
public:
    CSwcAxisFabricFeedX();

protected:
    SSwcRangeEnds reportedEnds(const FFXI::CMsgFFXWorkFeedStateChanged& report) const override;
};

} // namespace SWC
