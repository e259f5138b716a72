// A machine error on its way to the user interface: the exception manager posts errors, fatal
// errors and the low-memory warning; the exception and violated-conditions windows show them.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>
#include <string>

namespace EXMI
{
// Defined with its enumerators by the exception package; 32 bits wide like every stored id.
enum EExceptionId : int32_t;
} // namespace EXMI

namespace MSBI
{

class CMsgException : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgException, 1)

public:
    enum ESeverity : int32_t
    {
        eInformation = 0,
        eError = 1,
        eFatal = 2,
    };

    // A null text gives an empty one.
    CMsgException(int32_t severity, EXMI::EExceptionId exceptionId, const char* text)
        : m_exceptionId(exceptionId), m_text(text != nullptr ? text : ""), m_severity(severity)
    {
    }

    EXMI::EExceptionId getExceptionId() const { return m_exceptionId; }
    const char* getText() const { return m_text.c_str(); }
    int32_t getSeverity() const { return m_severity; }

private:
    EXMI::EExceptionId m_exceptionId;
    std::string m_text;
    int32_t m_severity;
};

} // namespace MSBI
