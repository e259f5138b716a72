/*
 * Counts a reader's handles atomically; a reader held this way must not also be deleted directly.
 */
#include "persistence/FSAI/IReader.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace FSAI
{

void IReader::addRef() const
{
    OSSI::interlockedIncrement(m_refCount);
}

void IReader::release() const
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace FSAI
