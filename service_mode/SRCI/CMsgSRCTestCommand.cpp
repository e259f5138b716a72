/*
 * Turns command values into texts, for callers and for the send trace.
 */
#include "service_mode/SRCI/CMsgSRCTestCommand.h"

#include "service_mode/SRCI/SRCITrace.h"

namespace SRCI
{

namespace
{
// Indexed by ESRCTestCommand: the order and both counts of 3 must follow the enum.
const char* const s_commandTexts[] = {"Start", "Step", "Stop"};
} // namespace

const char* CMsgSRCTestCommand::getValueText(int32_t command)
{
    TCSI_ASSERT(command >= 0 && command < 3);
    return s_commandTexts[command];
}

void CMsgSRCTestCommand::traceSend()
{
    traceValueSend(*this, m_command, s_commandTexts, 3);
}

} // namespace SRCI
