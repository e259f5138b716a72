// Reads a digital input once into a session variable.
#pragma once

#include "io/IOPI/TCmdIOPPointValue.h"

namespace IOPI
{

class CCmdIOPDigitalInputToVariable : public TCmdIOPInputToVariable<IDigitalInput>
{
    CMDI_COMMAND(CCmdIOPDigitalInputToVariable)
};

} // namespace IOPI
