/*
 * Counts an enumerator's handles atomically, so it must live on the heap and stay untouched after
 * a handle's last release.
 */
#include "persistence/FSAI/IFileEnumerator.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace FSAI
{

void IFileEnumerator::addRef() const
{
    OSSI::interlockedIncrement(m_refCount);
}

void IFileEnumerator::release() const
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace FSAI
