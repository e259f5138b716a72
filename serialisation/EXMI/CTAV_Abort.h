// A fatal abort: a runtime service could not go on (a bus client whose event queue is full,
// say). Carries a detail number and an info text (the name of whoever aborted).
#pragma once

#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"

#include <string>

namespace EXMI
{

class CTAV_Abort : public IException
{
public:
    CTAV_Abort(int detail, const std::string& info)
        : IException(TAV_Abort, "abort handler invoked", eSeverityFatal), m_detail(detail),
          m_info(info)
    {
    }
    CTAV_Abort(int detail, const std::string& info, const std::string& text)
        : IException(TAV_Abort, text.c_str(), eSeverityFatal), m_detail(detail), m_info(info)
    {
    }
    EXMI_EXCEPTION_DISPATCH(handleTAV_Abort)

    int getDetail() const { return m_detail; }
    std::string getInfo() const { return m_info; }

private:
    int m_detail;
    std::string m_info;
};

} // namespace EXMI
