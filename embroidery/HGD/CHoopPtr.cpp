/*
 * Counts the handles that share a hoop and deletes the hoop when the last one lets go.
 */
#include "embroidery/HGD/CHoopPtr.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace HGD
{

CHoopPtr::CHoopPtr(CHoop* hoop) : m_hoop(hoop)
{
    if (m_hoop != nullptr)
        OSSI::interlockedIncrement(m_hoop->m_referenceCount);
}

CHoopPtr& CHoopPtr::operator=(const CHoopPtr& other)
{
    if (other.m_hoop != m_hoop)
    {
        // The temporary takes the new reference first and, after the swap, releases the old hoop
        // at the end of the scope.
        CHoopPtr keep(other);
        std::swap(m_hoop, keep.m_hoop);
    }
    return *this;
}

void CHoopPtr::reset()
{
    CHoop* hoop = m_hoop;
    m_hoop = nullptr;
    if (hoop != nullptr && OSSI::interlockedDecrement(hoop->m_referenceCount) == 0)
        delete hoop;
}

CHoop* CHoopPtr::operator->() const
{
    TCSI_ASSERT(m_hoop != nullptr);
    return m_hoop;
}

} // namespace HGD
