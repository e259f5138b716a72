// The upper feed: one work feed per stitch in millimetres, clamped to the range of the upper
// feed's last state report (default ±5.0 mm while no upper feed takes moves). It answers only
// the two float limits; its other queries leave their output. Sewing controller thread.
#pragma once

#include "actuators/UFYI/CMsgUFYSetMaxTraversingRangeMm.h"
#include "actuators/UFYI/CMsgUFYSetWorkFeedMm.h"
#include "sewing_production/SWC/TSwcMovingAxis.h"

namespace SWC
{

class CSwcAxisUpperFeedY
    : public TSwcMovingAxis<UFYI::CMsgUFYSetWorkFeedMm, UFYI::CMsgUFYSetMaxTraversingRangeMm>
{
public:
    CSwcAxisUpperFeedY() : TSwcMovingAxis("CSwcAxisUpperFeedY") {}

    using CSwcLogicalAxis::getMaxNegativeValue;
    using CSwcLogicalAxis::getMaxValue;
    void getMaxNegativeValue(float& out) override;
    void getMaxValue(float& out) override;
};

} // namespace SWC
