/*
 * Checks that the thread manager's registry holds this same thread under its operating-system id,
 * then keeps the pointer and the priority configured for its name.
 */
#include "runtime/THM/CThreadInfo.h"

#include "platform/oxf/OMThread.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace THM
{

void CThreadInfo::init(OMThread* thread)
{
    if (thread == nullptr)
        TCSI_FAIL("broken invariant");
    CThreadMGR* manager = CThreadMGR::getInstance();
    const uint32_t id = thread->getOsId();
    if (manager->findThread(id) != thread)
        TCSI_FAIL("broken invariant");
    m_priority = manager->getThreadPriority(id);
    m_thread = thread;
}

} // namespace THM
