#include "service_mode/SRCI/CMsgSRCTestResponse.h"

namespace SRCI
{

namespace
{
// Written during delivery and read under the channel's lock.
int32_t s_lastSRCTestResponse = eSRCTestResponseNotYetStarted;
} // namespace

bool CMsgSRCTestResponse::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                             MSGI::IMsgReceiver* target)
{
    s_lastSRCTestResponse = m_response;
    return TMessage::deliverToReceivers(receivers, target);
}

int32_t CMsgSRCTestResponse::getLastResponse()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastSRCTestResponse;
}

const char* CMsgSRCTestResponse::getValueText(int32_t response)
{
    static const char* const texts[] = {"Not yet started", "Running", "Stepping", "Passed",
                                        "Failed"};
    TCSI_ASSERT(response >= 0 && response < 5);
    return texts[response];
}

} // namespace SRCI
