// The pressure-setting stage's input: the fabric-thickness result of the sample and the user's
// nominal presser-foot pressure in millinewtons. A plain record.
#pragma once

#include "presser_foot/PCSI/CFabricThicknessResult.h"

#include <cstdint>

namespace PCSI
{

class CPressureSettingInput : public CFabricThicknessResult
{
public:
    // The thickness part as its own clear leaves it, and the nominal pressure to 0.
    void clear()
    {
        CFabricThicknessResult::clear();
        nominalPressure = 0;
    }
    void fill(int32_t nominalPressure_, const CFabricThicknessResult& thickness)
    {
        static_cast<CFabricThicknessResult&>(*this) = thickness;
        nominalPressure = nominalPressure_;
    }

    int32_t nominalPressure = 0;
};

} // namespace PCSI
