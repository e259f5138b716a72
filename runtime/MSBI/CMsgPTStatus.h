// The state of one production test for the service user interface.
#pragma once

#include "runtime/MSBI/CMsg.h"
#include "runtime/SYMI/ERunModes.h"

#include <cstdint>

namespace MSBI
{

class CMsgPTStatus : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgPTStatus, 42)

public:
    enum EStatus : int32_t
    {
        eStatusNotYetDone = 0,
        eStatusPassed = 1,
        eStatusFailed = 2,
    };

    CMsgPTStatus(SYMI::ESYMISubModes test, bool enabled, int32_t status)
        : m_enabled(enabled), m_status(status), m_test(test)
    {
    }

    bool isEnabled() const { return m_enabled; }
    int32_t getStatus() const { return m_status; }
    SYMI::ESYMISubModes getTest() const { return m_test; }

    // "Test: " test, "  Enabled: " True or False, "  Status: " and the status's name.
    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override;

private:
    bool m_enabled;
    int32_t m_status;
    SYMI::ESYMISubModes m_test;
};

} // namespace MSBI
