// Stitch-regulator free-hand sewing: the free-hand main drive, preparation and conditions; the
// ZLT mode is stopped before the common stop.
#pragma once

#include "sewing_control/SWC/CSwcMode.h"

namespace SWC
{

class CSwcModeZltFreeHandSewing : public CSwcMode
{
public:
    using CSwcMode::CSwcMode;
    void doRegisterMainDrive() override;
    void doSetConditions() override;
    void doStartMode() override;
    void doStopMode(SYMI::ERunModes nextRunMode) override;
};

} // namespace SWC
