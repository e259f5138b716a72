// Writes a constant value to an analog output.
#pragma once

#include "io/IOPI/TCmdIOPPointValue.h"

namespace IOPI
{

class CCmdIOPAnalogOutputSetValue : public TCmdIOPOutputSetValue<IAnalogOutput>
{
    CMDI_COMMAND(CCmdIOPAnalogOutputSetValue)
};

} // namespace IOPI
