// The fabric feed Y: one work feed per stitch in millimetres, clamped to the range of the feed
// handler's last state report (default ±5.0 mm, ±100 steps while no feed takes moves; the
// smallest backward step then counts as 5.0 mm). Sewing controller thread.
#pragma once

#include "actuators/FFYI/CMsgFFYSetMaxTraversingRangeMm.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "sewing_production/SWC/TSwcMovingAxis.h"

namespace SWC
{

class CSwcAxisFabricFeedY
    : public TSwcMovingAxis<FFYI::CMsgFFYSetWorkFeedMm, FFYI::CMsgFFYSetMaxTraversingRangeMm>
{
public:
    CSwcAxisFabricFeedY() : TSwcMovingAxis("CSwcAxisFabricFeedY") {}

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
