// The heap is exhausted: fatal.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_OutOfMemory : public IException
{
public:
    CTAV_OutOfMemory() : IException(TAV_OutOfMemory, "Out Of Memory!", eSeverityFatal) {}
    EXMI_EXCEPTION_DISPATCH(handleTAV_OutOfMemory)
};

} // namespace EXMI
