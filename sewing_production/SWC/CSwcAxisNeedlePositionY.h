// The needle's position along the feed: the machine has no such actuator, so the axis is never
// available and ignores every move. It fills the needle position Y role. Sewing controller
// thread.
#pragma once

#include "sewing_production/SWC/CSwcLogicalAxis.h"

namespace SWC
{

class CSwcAxisNeedlePositionY : public CSwcLogicalAxis
{
public:
    CSwcAxisNeedlePositionY() : CSwcLogicalAxis("CSwcAxisNeedlePositionY") {}

    using CSwcLogicalAxis::doMove;
    void doMove(float) override {}
    bool isAvailable() override { return false; }
};

} // namespace SWC
