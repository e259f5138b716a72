// The point "AnalogInputPoint": an analog input of the machine software whose value the graph
// computes from the nested node "Value". A read gives that value truncated toward zero; the
// filter count is of no use to a simulated input and is ignored.
#pragma once

#include "emulator/PFE/CIOPoint.h"
#include "emulator/PFE/COutputExpression.h"
#include "emulator/PFE/TNumericPoint.h"
#include "io/IOPI/IAnalogInput.h"

namespace PFE
{

class CAnalogInputPoint : public TNumericPoint<COutputExpression, IOPI::IAnalogInput>
{
public:
    const char* getName() const override { return "AnalogInputPoint"; }

    bool read(int& value, uint16_t) override
    {
        value = CIOPoint::toInteger(getCachedValue());
        return true;
    }
};

} // namespace PFE
