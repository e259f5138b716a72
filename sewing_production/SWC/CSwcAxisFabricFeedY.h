// The fabric feed Y: one work feed per stitch in millimetres, clamped to the range of the feed
// handler's last state report (default ±5.0 mm, ±100 steps while no feed takes moves; the
// smallest backward step then counts as 5.0 mm). Sewing controller thread.
#pragma once

#include "actuators/FFYI/CMsgFFYSetMaxTraversingRangeMm.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "sewing_production/SWC/TSwcMovingAxis.h"

namespace SWC
{

class CSwcAxisFabricFeedY
    : public TSwcReportingAxis<FFYI::CMsgFFYSetWorkFeedMm, FFYI::CMsgFFYSetMaxTraversingRangeMm,
                               FFYI::CMsgFFYWorkFeedStateChanged>
{
public:
    CSwcAxisFabricFeedY();

protected:
    SSwcRangeEnds reportedEnds(const FFYI::CMsgFFYWorkFeedStateChanged& report) const override;
};

} // namespace SWC
