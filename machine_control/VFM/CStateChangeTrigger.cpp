/*
 * Turns a triggered virtual function into an on or off call on the observer's entry, passing the
 * code it was registered for; the entry decides whether that is a change.
 */
#include "machine_control/VFM/CStateChangeTrigger.h"

#include "machine_control/VFM/CStateObserverEntry.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace VFM
{

CStateChangeTrigger::CStateChangeTrigger(CStateObserverEntry* entry, int code)
    : m_code(code), m_entry(entry)
{
    TCSI_ASSERT(entry != nullptr);
}

void CStateEnterTrigger::onVirtualFunctionCalled()
{
    m_entry->onStateOn(m_code);
}

void CStateExitTrigger::onVirtualFunctionCalled()
{
    m_entry->onStateOff(m_code);
}

} // namespace VFM
