// An information exception. Its id is TAV_Info unless the thrower gives one (a script's
// CMsgEXMThrowException may carry any id); whatever the id, handlers see it as TAV_Info.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_Info : public IException
{
public:
    CTAV_Info(const char* text, int severity) : IException(TAV_Info, text, severity) {}
    CTAV_Info(int id, int severity, const char* text) : IException(id, text, severity) {}
    EXMI_EXCEPTION_DISPATCH(handleTAV_Info)
};

} // namespace EXMI
