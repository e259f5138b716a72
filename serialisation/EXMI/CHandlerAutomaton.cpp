/*
 * Passes queued exceptions to the target handler while holding one mutex, which detaching also
 * takes.
 */
#include "serialisation/EXMI/CHandlerAutomaton.h"

#include "serialisation/EXMI/CExceptionHandler.h"
#include "serialisation/EXMI/EXMIEvents.h"
#include "serialisation/EXMI/IException.h"

namespace EXMI
{

CHandlerAutomaton::CHandlerAutomaton(CExceptionHandler* target, OMThread* thread)
    : OMReactive(thread), m_target(target)
{
    OMLeafState& catching = root().leaf("catching");
    catching.on<evEXMIException>([this](evEXMIException& event) { deliver(event); });
    catching.on<evEXMITerminate>([this] { terminate(); });
}

void CHandlerAutomaton::detachTarget()
{
    std::lock_guard<std::mutex> lock(m_targetMutex);
    m_target = nullptr;
}

void CHandlerAutomaton::deliver(evEXMIException& event)
{
    std::lock_guard<std::mutex> lock(m_targetMutex);
    // The event still drops its reference when it is destroyed, so returning here leaks nothing.
    if (m_target == nullptr)
        return;
    // The lock stays held through dispatch and is not recursive: a typed operation must not call
    // detachTarget on this thread.
    event.getException()->dispatch(*m_target);
    // Room was made in the queue: exceptions kept back for a full queue follow now.
    m_target->drainBacklog();
}

} // namespace EXMI
