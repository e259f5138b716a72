// Script command: sets the thread tension mode (CMsgTTASetTension with ThreadTension: -1 follow
// the tension parameter, 0 no tension, 10 full tension) and waits for a state report with that
// tension state. TimeOut 0 fails at once and sends nothing; a positive TimeOut (ms) fails the
// command when no such report came in time; a negative one waits without limit. Runs on the
// session's thread, where its receiver is made at the first execution.
#pragma once

#include "actuators/TTAI/CMsgTTASetTension.h"
#include "actuators/TTAI/CMsgTTAStepperStateChanged.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>

namespace TTAI
{

class CCmdTTASetThreadTension : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdTTASetThreadTension)

public:
    using CSetThreadTensionReceiver =
        CMDI::TCmdMsgListener<CMsgTTAStepperStateChanged, CCmdTTASetThreadTension>::CReceiver;

    CCmdTTASetThreadTension() = default;
    CCmdTTASetThreadTension(int32_t threadTension, int32_t timeOut)
        : m_threadTension(threadTension), m_timeOut(timeOut)
    {
    }

    void serializeAttributes(SERI::ISerContext& context) override;

    // A state report, on the session's thread.
    void onMessage(const CMsgTTAStepperStateChanged& report);

protected:
    void doExecute() override;
    void doStop() override { m_listener.stop(); }
    void onTimeout() override;

private:
    int32_t m_threadTension = CMsgTTASetTension::FOLLOW;
    int32_t m_timeOut = 0;
    CMsgTTASetTension::CMsgTTASetTensionSender m_sender;
    CMDI::TCmdMsgListener<CMsgTTAStepperStateChanged, CCmdTTASetThreadTension> m_listener;
};

} // namespace TTAI
