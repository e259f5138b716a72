// Writes a constant value to a digital output.
#pragma once

#include "io/IOPI/TCmdIOPPointValue.h"

namespace IOPI
{

class CCmdIOPDigitalOutputSetValue : public TCmdIOPOutputSetValue<IDigitalOutput>
{
    CMDI_COMMAND(CCmdIOPDigitalOutputSetValue)
};

} // namespace IOPI
