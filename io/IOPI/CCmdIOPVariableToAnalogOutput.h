// Writes the value of a session variable (truncated toward zero) to an analog output.
#pragma once

#include "io/IOPI/TCmdIOPPointValue.h"

namespace IOPI
{

class CCmdIOPVariableToAnalogOutput : public TCmdIOPVariableToOutput<IAnalogOutput>
{
    CMDI_COMMAND(CCmdIOPVariableToAnalogOutput)
};

} // namespace IOPI
