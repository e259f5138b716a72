/*
 * Filters on and off calls so that the observer hears only changes, and collects its codes without
 * duplicates. The code lists are not consulted when the state switches.
 */
#include "machine_control/VFM/CStateObserverEntry.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace VFM
{

CStateObserverEntry::CStateObserverEntry(IStateObserver* observer) : m_observer(observer)
{
    TCSI_ASSERT(observer != nullptr);
}

bool CStateObserverEntry::addCode(std::vector<int>& codes, int code)
{
    if (std::find(codes.begin(), codes.end(), code) != codes.end())
        return false;
    codes.push_back(code);
    return true;
}

bool CStateObserverEntry::addEnterCode(int code)
{
    return addCode(m_enterCodes, code);
}

bool CStateObserverEntry::addExitCode(int code)
{
    return addCode(m_exitCodes, code);
}

void CStateObserverEntry::onStateOn(int code)
{
    if (m_on)
        return;
    // Switched before the observer is called, so a repeated "on" from inside its callback is
    // ignored. If codes 4 and 5 arrive in turn, only 4 is reported.
    m_on = true;
    m_observer->onStateOn(code);
}

void CStateObserverEntry::onStateOff(int code)
{
    if (!m_on)
        return;
    m_on = false;
    m_observer->onStateOff(code);
}

} // namespace VFM
