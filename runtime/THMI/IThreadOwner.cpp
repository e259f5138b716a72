/*
 * Hands out the owner's thread, asserting that one has been set.
 */
#include "runtime/THMI/IThreadOwner.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace THMI
{

OMThread* IThreadOwner::getThread() const
{
    TCSI_ASSERT(m_thread != nullptr);
    return m_thread;
}

} // namespace THMI
