// The needle's sideways position: one move per stitch to a position in millimetres, clamped to
// the range of the needle position handler's last state report (default ±4.5 mm, ±25 steps,
// while the handler is not there). Its current position is the last report's step position in
// millimetres, or the last target before a report has one. Sewing controller thread.
#pragma once

#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXSetMaxTraversingRangeMm.h"
#include "sewing_production/SWC/TSwcMovingAxis.h"

namespace SWC
{

class CSwcAxisNeedlePositionX
    : public TSwcMovingAxis<NPXI::CMsgNPXMoveToPositionMm, NPXI::CMsgNPXSetMaxTraversingRangeMm>
{
public:
    CSwcAxisNeedlePositionX() : TSwcMovingAxis("CSwcAxisNeedlePositionX") {}

    void getCurrentPosition(float& out) override;
    void getTargetValue(float& out) override;
    void getMaxNegativeValue(int32_t& out) override;
    void getMaxNegativeValue(float& out) override;
    void getMaxValue(int32_t& out) override;
    void getMaxValue(float& out) override;
    void getMinNegativeValue(int32_t& out) override;
    void getMinNegativeValue(float& out) override;
    void getMinValue(int32_t& out) override;
    void getMinValue(float& out) override;
};

} // namespace SWC
