// The point "AnalogOutputPoint": an analog output of the machine software, an input of the graph.
// A write sets the node's value to the written unsigned number (4294967295 stays 4294967295.0)
// and passes the change through the graph in the writer's thread; no range is checked.
#pragma once

#include "emulator/PFE/CInputExpression.h"
#include "emulator/PFE/TNumericPoint.h"
#include "io/IOPI/IAnalogOutput.h"

namespace PFE
{

class CAnalogOutputPoint : public TNumericPoint<CInputExpression, IOPI::IAnalogOutput>
{
public:
    const char* getName() const override { return "AnalogOutputPoint"; }

    bool write(uint32_t value) override
    {
        changeValue(static_cast<double>(value));
        return true;
    }
};

} // namespace PFE
