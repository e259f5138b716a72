// Reads an analog input once (filter count 1) into a session variable.
#pragma once

#include "io/IOPI/TCmdIOPPointValue.h"

namespace IOPI
{

class CCmdIOPAnalogInputToVariable : public TCmdIOPInputToVariable<IAnalogInput>
{
    CMDI_COMMAND(CCmdIOPAnalogInputToVariable)
};

} // namespace IOPI
