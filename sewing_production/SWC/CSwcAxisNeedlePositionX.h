// The needle's sideways position: one move per stitch to a position in millimetres, clamped to
// the range of the needle position handler's last state report (default ±4.5 mm, ±25 steps,
// while the handler is not there). Its current position is the last report's step position in
// millimetres, or the last target before a report has one. Sewing controller thread.
#pragma once

#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXSetMaxTraversingRangeMm.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "sewing_production/SWC/TSwcMovingAxis.h"

namespace SWC
{

class CSwcAxisNeedlePositionX
    : public TSwcReportingAxis<NPXI::CMsgNPXMoveToPositionMm, NPXI::CMsgNPXSetMaxTraversingRangeMm,
                               NPXI::CMsgNPXStateChanged>
{
public:
    CSwcAxisNeedlePositionX();

    void getCurrentPosition(float& out) override;

protected:
    SSwcRangeEnds reportedEnds(const NPXI::CMsgNPXStateChanged& report) const override;
};

} // namespace SWC
