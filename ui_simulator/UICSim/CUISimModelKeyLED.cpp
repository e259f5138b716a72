/*
 * Filters LED switch messages by id, stores the state and tells the observers.
 */
#include "ui_simulator/UICSim/CUISimModelKeyLED.h"

namespace UICSim
{

void CUISimModelKeyLED::receive(const KICI::CMsgKICActivateLED& message)
{
    if (message.getLEDID() != m_ledId)
        return;
    m_state = message.getActivate();
    notifyObservers();
}

} // namespace UICSim
