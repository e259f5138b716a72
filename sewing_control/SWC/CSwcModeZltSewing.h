// Stitch-regulator (ZLT) sewing: the ZLT main drive, preparation and conditions; the ZLT mode
// is stopped before the common stop.
#pragma once

#include "sewing_control/SWC/CSwcMode.h"

namespace SWC
{

class CSwcModeZltSewing : public CSwcMode
{
public:
    using CSwcMode::CSwcMode;
    void doRegisterMainDrive() override;
    void doSetConditions() override;
    void doStartMode() override;
    void doStopMode(SYMI::ERunModes nextRunMode) override;
};

} // namespace SWC
