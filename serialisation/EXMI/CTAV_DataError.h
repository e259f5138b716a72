// The machine error TAV_DataError, with the text and severity its thrower gives.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_DataError : public IException
{
public:
    CTAV_DataError(const char* text, int severity) : IException(TAV_DataError, text, severity) {}
    EXMI_EXCEPTION_DISPATCH(handleTAV_DataError)
};

} // namespace EXMI
