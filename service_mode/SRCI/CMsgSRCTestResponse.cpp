/*
 * Remembers the latest response in one static shared by all messages of this class, so that it can
 * be asked for without a receiver. Delivery writes it under the channel's lock; reading and
 * resetting take the same lock themselves.
 */
#include "service_mode/SRCI/CMsgSRCTestResponse.h"

#include "runtime/MSGI/LastStates.h"
#include "service_mode/SRCI/SRCITrace.h"

namespace SRCI
{

namespace
{
const char* const s_responseTexts[] = {"Not yet started", "Running", "Stepping", "Passed",
                                       "Failed"};
// Written during delivery and read under the channel's lock.
int32_t s_lastSRCTestResponse = eSRCTestResponseNotYetStarted;
} // namespace

bool CMsgSRCTestResponse::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                             MSGI::IMsgReceiver* target)
{
    // Stored before the receivers run, so the value is already current when they react, and it is
    // kept even if none is listening.
    s_lastSRCTestResponse = m_response;
    return TMessage::deliverToReceivers(receivers, target);
}

int32_t CMsgSRCTestResponse::getLastResponse()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastSRCTestResponse;
}

void CMsgSRCTestResponse::resetLastResponse()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    s_lastSRCTestResponse = eSRCTestResponseNotYetStarted;
}

const char* CMsgSRCTestResponse::getValueText(int32_t response)
{
    // Stricter than traceSend: 5 breaks the assertion here, while the trace writes it as a number.
    TCSI_ASSERT(response >= 0 && response < 5);
    return s_responseTexts[response];
}

void CMsgSRCTestResponse::traceSend()
{
    traceValueSend(*this, m_response, s_responseTexts, 5);
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastTestResponseForgotten =
    MSGI::registerLastState(&CMsgSRCTestResponse::resetLastResponse);

} // namespace SRCI
