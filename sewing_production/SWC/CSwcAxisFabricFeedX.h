// The fabric feed X: one work feed per stitch in millimetres, clamped to the symmetric range of
// the feed's last work-feed state (its largest feed both ways; default ±1.08 mm, ±48 steps while
// no feed takes moves). Sewing controller thread.
#pragma once

#include "actuators/FFXI/CMsgFFXSetMaxTraversingRangeMm.h"
#include "actuators/FFXI/CMsgFFXSetWorkFeedMm.h"
#include "sewing_production/SWC/TSwcMovingAxis.h"

namespace SWC
{

class CSwcAxisFabricFeedX
    : public TSwcMovingAxis<FFXI::CMsgFFXSetWorkFeedMm, FFXI::CMsgFFXSetMaxTraversingRangeMm>
{
public:
    CSwcAxisFabricFeedX() : TSwcMovingAxis("CSwcAxisFabricFeedX") {}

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
