/*
 * Gives events back by kind: timeouts go to their table whatever deleteAfterConsume says, others
 * are deleted if it is set.
 */
#include "platform/oxf/OMEvent.h"

#include "platform/oxf/OMTimeout.h"
#include "platform/oxf/TimeoutTable.h"

void OMEvent::dispose(OMEvent* event)
{
    if (event == nullptr)
        return;
    if (event->m_kind == Kind::Timeout)
        oxf::TimeoutTable::instance().release(static_cast<OMTimeout*>(event));
    else if (event->m_deleteAfterConsume)
        delete event;
}
