// The regular sewing mode: the base's behaviour as it is.
#pragma once

#include "sewing_control/SWC/CSwcMode.h"

namespace SWC
{

class CSwcModeRegularSewing : public CSwcMode
{
public:
    using CSwcMode::CSwcMode;
};

} // namespace SWC
