// The main drive is blocked: an error, quiet (it requests no log drain).
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_MainDriveBlocked : public IException
{
public:
    explicit CTAV_MainDriveBlocked(const char* text)
        : IException(TAV_MainDriveBlocked, text, eSeverityError)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_MainDriveBlocked)
};

} // namespace EXMI
