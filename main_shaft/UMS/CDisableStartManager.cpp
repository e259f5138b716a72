/*
 * Keeps a lock flag and a running flag: a lock message is answered from the running flag, and
 * asking while unlocked sets that flag as a side effect.
 */
#include "main_shaft/UMS/CDisableStartManager.h"

namespace UMS
{

CDisableStartManager::CDisableStartManager() : m_traceZone("UMS_CDisableStart", TCSI::eWarning) {}

void CDisableStartManager::receive(const UMSI::CMsgUMSDisableStart& message)
{
    m_disabled = message.getSet();
    if (m_disabled)
    {
        send(static_cast<int32_t>(m_running ? 1 : 0),
             static_cast<int32_t>(message.getSerialNumber()));
    }
}

bool CDisableStartManager::isStartLocked()
{
    if (!m_disabled)
    {
        m_running = true;
    }
    return m_disabled;
}

} // namespace UMS
