// The machine error TAV_ThreadWatchdogDeadlineMissed, with the text and severity its thrower gives.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_ThreadWatchdogDeadlineMissed : public IException
{
public:
    CTAV_ThreadWatchdogDeadlineMissed(const char* text, int severity)
        : IException(TAV_ThreadWatchdogDeadlineMissed, text, severity)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_ThreadWatchdogDeadlineMissed)
};

} // namespace EXMI
