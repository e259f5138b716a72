// The machine error SWC_UnsuportedFunction, with the text and severity its thrower gives.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CSWC_UnsuportedFunction : public IException
{
public:
    CSWC_UnsuportedFunction(const char* text, int severity)
        : IException(SWC_UnsuportedFunction, text, severity)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleSWC_UnsuportedFunction)
};

} // namespace EXMI
