// Script command: waits for a service test response. When the response last delivered on the
// channel is the expected one it succeeds at once; otherwise "TimeoutMs" 0 fails at once, a
// positive "TimeoutMs" fails when that time has passed, and a negative one waits until the
// expected response arrives or the script stops the command. Other responses that arrive in
// between are ignored. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"

#include <cstdint>

namespace SRCI
{

class CCmdSRCCheckTestResponse : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdSRCCheckTestResponse)

public:
    CCmdSRCCheckTestResponse() = default;
    CCmdSRCCheckTestResponse(int32_t response, int32_t timeoutMs)
        : m_timeoutMs(timeoutMs), m_response(response)
    {
    }

    void serializeAttributes(SERI::ISerContext& context) override;
    // The receiver's hand-over, on the session's thread.
    void onMessage(const CMsgSRCTestResponse& message);

protected:
    void doExecute() override;
    void doStop() override { m_listener.stop(); }
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 1;
    int32_t m_response = eSRCTestResponseRunning;
    CMDI::TCmdMsgListener<CMsgSRCTestResponse, CCmdSRCCheckTestResponse> m_listener;
};

} // namespace SRCI
