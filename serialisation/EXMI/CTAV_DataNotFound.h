// Data that should exist was not found; the detail number says which.
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

namespace EXMI
{

class CTAV_DataNotFound : public IException
{
public:
    CTAV_DataNotFound(const char* text, int severity, int detail)
        : IException(TAV_DataNotFound, text, severity), m_detail(detail)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_DataNotFound)

    int getDetail() const { return m_detail; }

private:
    int m_detail;
};

} // namespace EXMI
