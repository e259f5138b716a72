// The balance-adjustment sewing of the service mode: regular sewing under the start
// conditions of the balance adjustment.
#pragma once

#include "sewing_control/SWC/CSwcMode.h"

namespace SWC
{

class CSwcModeServiceBalanceAdjustmentSewing : public CSwcMode
{
public:
    using CSwcMode::CSwcMode;
    void doSetConditions() override;
};

} // namespace SWC
