// The machine error TAV_SerialBufferOverflow, with the text and severity its thrower gives.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_SerialBufferOverflow : public IException
{
public:
    CTAV_SerialBufferOverflow(const char* text, int severity)
        : IException(TAV_SerialBufferOverflow, text, severity)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_SerialBufferOverflow)
};

} // namespace EXMI
