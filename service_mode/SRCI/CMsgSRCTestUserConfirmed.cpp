/*
 * Turns the operator's confirmation into text, for callers and for the send trace.
 */
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"

#include "service_mode/SRCI/SRCITrace.h"

namespace SRCI
{

namespace
{
// OK is 0 and Cancelled is 1, so the value must not be used as a boolean meaning confirmed.
const char* const s_confirmationTexts[] = {"OK", "Cancelled"};
} // namespace

const char* CMsgSRCTestUserConfirmed::getValueText(int32_t confirmation)
{
    TCSI_ASSERT(confirmation >= 0 && confirmation < 2);
    return s_confirmationTexts[confirmation];
}

void CMsgSRCTestUserConfirmed::traceSend()
{
    traceValueSend(*this, m_confirmation, s_confirmationTexts, 2);
}

} // namespace SRCI
