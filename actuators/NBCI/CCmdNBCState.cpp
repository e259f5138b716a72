/*
 * Supplies the clutch check with its attributes, its initial timeout of 1 ms and the last known
 * state.
 */
#include "actuators/NBCI/CCmdNBCState.h"

#include "serialisation/SERI/Declare.h"

namespace NBCI
{

CCmdNBCState::CCmdNBCState()
{
    m_timeoutMs = 1;
}

void CCmdNBCState::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Clutched", m_expected);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

bool CCmdNBCState::cached()
{
    // The null test comes first, since getNeedleBarClutchStateClutched needs a message.
    MSGI::CMsgPtr<CMsgNBCStateChanged> last;
    CMsgNBCStateChanged::getLastMessage(last);
    return last.isNull() || last->getNeedleBarClutchStateClutched();
}

} // namespace NBCI
