// The heap runs low: a warning the user interface shows, though only information.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_LowMemory : public IException
{
public:
    CTAV_LowMemory()
        : IException(TAV_LowMemory, "Low Memory. Please Save your Data and restart Machine",
                     eSeverityInfo)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_LowMemory)
};

} // namespace EXMI
