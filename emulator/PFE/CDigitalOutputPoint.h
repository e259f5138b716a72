// The point "DigitalOutputPoint": a digital output of the machine software, an input of the
// graph. A write sets the node's value to the written number and passes the change through the
// graph in the writer's thread before it returns; no range is checked. The value starts from
// "InitialValue" or the saved one (CInputExpression).
#pragma once

#include "emulator/PFE/CInputExpression.h"
#include "emulator/PFE/TNumericPoint.h"
#include "io/IOPI/IDigitalOutput.h"

namespace PFE
{

class CDigitalOutputPoint : public TNumericPoint<CInputExpression, IOPI::IDigitalOutput>
{
public:
    const char* getName() const override { return "DigitalOutputPoint"; }

    bool write(uint32_t value) override
    {
        changeValue(static_cast<double>(value));
        return true;
    }
};

} // namespace PFE
