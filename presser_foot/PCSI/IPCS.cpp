#include "presser_foot/PCSI/IPCS.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace PCSI
{

void IPCS::addRef()
{
    OSSI::interlockedIncrement(m_refCount);
}

void IPCS::release()
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

uint16_t IPCS::getRefCount() const
{
    return OSSI::loadUnlocked(m_refCount);
}

} // namespace PCSI
