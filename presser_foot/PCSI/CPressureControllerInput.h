// The pressure-controller stage's input: the fabric-thickness result of the sample and the
// required pressure of the setting stage in millinewtons. A plain record.
#pragma once

#include "presser_foot/PCSI/CFabricThicknessResult.h"

#include <cstdint>

namespace PCSI
{

class CPressureControllerInput : public CFabricThicknessResult
{
public:
    void clear()
    {
        CFabricThicknessResult::clear();
        requiredPressure = 0;
    }
    void fill(int32_t requiredPressure_, const CFabricThicknessResult& thickness)
    {
        static_cast<CFabricThicknessResult&>(*this) = thickness;
        requiredPressure = requiredPressure_;
    }

    int32_t requiredPressure = 0;
};

} // namespace PCSI
