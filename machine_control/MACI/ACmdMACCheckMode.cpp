/*
 * Compares system modes with the two name lists, first the last known mode and then, if waiting is
 * allowed, each announced one. Both paths decide through satisfies, so the wanted flag inverts
 * them alike. The listener runs only during the wait and is stopped by finish or doStop.
 */
#include "machine_control/MACI/ACmdMACCheckMode.h"

#include "machine_control/MACI/MACIModeNames.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <vector>

namespace MACI
{

void ACmdMACCheckMode::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "RunMode", m_runMode);
    SERI::declare(context, "SubMode", m_subMode);
}

bool ACmdMACCheckMode::satisfies(int32_t runMode, int32_t subMode)
{
    std::vector<std::string> invalid;
    const bool runMatches = modeListMatches(m_runMode, runMode, true, invalid);
    for (const std::string& piece : invalid)
        trace("RunMode: " + piece + " is not a valid RunMode!", TCSI::eError);
    invalid.clear();
    const bool subMatches = modeListMatches(m_subMode, subMode, false, invalid);
    for (const std::string& piece : invalid)
        trace("SubMode: " + piece + " is not a valid SubMode!", TCSI::eError);
    // Both lists must match for the positive check, but one miss is enough for the negative one:
    // run mode matching and sub-mode not gives false == false, so with m_wanted false the result
    // is true.
    return (runMatches && subMatches) == m_wanted;
}

void ACmdMACCheckMode::doExecute()
{
    int32_t runMode = 0;
    int32_t subMode = 0;
    CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    if (satisfies(runMode, subMode))
    {
        notifySuccessful();
        return;
    }
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    // A negative time-out gets this far too but starts no timer, so only a satisfying mode or a
    // stop ends the wait.
    m_changed.listen(*this);
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void ACmdMACCheckMode::onMessage(const CMsgMACSystemModeChanged& message)
{
    if (isExecuting() && satisfies(message.getRunMode(), message.getSubMode()))
        finish(true);
}

void ACmdMACCheckMode::onTimeout()
{
    if (isExecuting())
        finish(false);
}

void ACmdMACCheckMode::finish(bool successful)
{
    m_changed.stop();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace MACI
