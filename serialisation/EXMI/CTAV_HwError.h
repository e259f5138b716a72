// The machine error TAV_HwError, with the text and severity its thrower gives.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_HwError : public IException
{
public:
    CTAV_HwError(const char* text, int severity) : IException(TAV_HwError, text, severity) {}
    EXMI_EXCEPTION_DISPATCH(handleTAV_HwError)
};

} // namespace EXMI
