// The pressure-setting stage's result: the pressure the controller shall reach, in
// millinewtons. A plain record.
#pragma once

#include <cstdint>

namespace PCSI
{

class CPressureSettingResult
{
public:
    void clear() { requiredPressure = 0; }

    int32_t requiredPressure = 0;
};

} // namespace PCSI
