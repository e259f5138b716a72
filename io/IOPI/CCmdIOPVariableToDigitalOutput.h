// Writes the value of a session variable (truncated toward zero) to a digital output.
#pragma once

#include "io/IOPI/TCmdIOPPointValue.h"

namespace IOPI
{

class CCmdIOPVariableToDigitalOutput : public TCmdIOPVariableToOutput<IDigitalOutput>
{
    CMDI_COMMAND(CCmdIOPVariableToDigitalOutput)
};

} // namespace IOPI
