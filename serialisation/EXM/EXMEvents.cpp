/*
 * Defines the event pools and what happens when an event is destroyed: a propagation releases its
 * exception, a hand-on request sends any reply still owed.
 */
#include "serialisation/EXM/EXMEvents.h"

#include "platform/oxf/OMReactive.h"
#include "serialisation/EXMI/IException.h"

#include <utility>

namespace EXM
{

CMEMORYPOOL_DEFINE(evEXMPropagate, 64)
CMEMORYPOOL_DEFINE(evEXMRegister, 32)
CMEMORYPOOL_DEFINE(evEXMUnregister, 32)
CMEMORYPOOL_DEFINE(evEXMTerminate, 8)
CMEMORYPOOL_DEFINE(evEXMLowMemory, 8)
CMEMORYPOOL_DEFINE(evEXMDrainTrace, 64)
CMEMORYPOOL_DEFINE(evEXMHandedOn, 16)

evEXMPropagate::~evEXMPropagate()
{
    if (m_exception != nullptr)
        m_exception->release();
}

evEXMHandedOn::~evEXMHandedOn()
{
    answer();
}

void evEXMHandedOn::answer()
{
    // Emptying m_reply first makes the destructor's call do nothing after an answered request.
    if (OMEvent* reply = std::exchange(m_reply, nullptr))
        (void)m_target->send(reply);
}

} // namespace EXM
