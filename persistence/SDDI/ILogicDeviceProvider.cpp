/*
 * Counts a provider's references from zero, so its creator must call addRef before any other
 * holder can release it.
 */
#include "persistence/SDDI/ILogicDeviceProvider.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace SDDI
{

void ILogicDeviceProvider::addRef() const
{
    OSSI::interlockedIncrement(m_refCount);
}

void ILogicDeviceProvider::release() const
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

uint16_t ILogicDeviceProvider::getRefCount() const
{
    // A snapshot: another thread may change the count right afterwards.
    return OSSI::loadUnlocked(m_refCount);
}

} // namespace SDDI
