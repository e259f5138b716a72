// The state of the running service test on the bus. The bridge copies it to and from the typed
// test-response channel.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgSrcResponse : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSrcResponse, 17)

public:
    enum EResponse : int32_t
    {
        eTestNotYetStarted = 0,
        eTestRunning = 1,
        eTestStepping = 2,
        eTestPassed = 3,
        eTestFailed = 4,
    };

    explicit CMsgSrcResponse(int32_t response) : m_response(response) {}

    int32_t getResponse() const { return m_response; }

    // The response's name, or "invalid response!".
    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override;

private:
    int32_t m_response;
};

} // namespace MSBI
