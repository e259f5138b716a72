#include "runtime/THMI/IThreadOwner.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace THMI
{

OMThread* IThreadOwner::getThread() const
{
    if (m_thread == nullptr)
        TCSI::assertionFailed("?", 0);
    return m_thread;
}

} // namespace THMI
