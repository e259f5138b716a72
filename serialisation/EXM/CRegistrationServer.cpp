/*
 * Runs the exception manager's statechart and guards its handler list. Registrations, removals and
 * propagations normally come as events and so take effect in the order they were queued. Two ways
 * go round the queue under m_handlerMutex: a change that finds no place in it, and
 * removeHandlerNow. Because such a removal can overtake registrations still queued, two counters
 * per handler tell addHandler which of them to ignore. Trace drains run in a substate of their
 * own, whose timeout spaces them out while propagation goes on.
 */
#include "serialisation/EXM/CRegistrationServer.h"

#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYM/CBootLog.h"
#include "serialisation/EXM/CExmMGR.h"
#include "serialisation/EXM/EXMEvents.h"
#include "serialisation/EXMI/CTAV_LowMemory.h"
#include "serialisation/EXMI/CTAV_OutOfMemory.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExceptionHandler.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/ITraceController.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <string>

namespace EXM
{

CRegistrationServer::CRegistrationServer(OMThread* thread) : OMReactive(thread)
{
    setThread(thread);
    // The manager owns the server, also after it has ended.
    setShouldDelete(false);

    OMOrState& working = root().orState("Working");
    OMLeafState& noDrainTrace = working.leaf("noDrainTrace");
    OMLeafState& drainingTrace = working.leaf("drainingTrace");
    OMFinalState& ended = root().finalState();

    working.on<evEXMRegister>([this](evEXMRegister& event) { addHandler(event.handler); });
    working.on<evEXMUnregister>([this](evEXMUnregister& event) { removeHandler(event.handler); });
    working.on<evEXMPropagate>([this](evEXMPropagate& event) {
        TCSI_ASSERT(event.getException() != nullptr);
        propagate(*event.getException());
        // Caught up means an empty queue; while events still wait, further refusals belong to the
        // same burst and stay unsaid.
        if (getThread()->getQueuedCount() == 0)
            if (CExmMGR* manager = dynamic_cast<CExmMGR*>(EXMI::IExmMGR::findInstance()))
                manager->onCaughtUp();
    });
    // Everything thrown before the request has been handed on by now.
    root().on<evEXMHandedOn>([](evEXMHandedOn& event) { event.answer(); });
    // The exception is created here on the server's thread and then takes the same way as one
    // thrown elsewhere.
    working.on<evEXMLowMemory>([](evEXMLowMemory& event) {
        if (EXMI::IExmMGR* manager = EXMI::IExmMGR::findInstance())
        {
            if (event.outOfMemory)
                manager->throwException(new EXMI::CTAV_OutOfMemory());
            else
                manager->throwException(new EXMI::CTAV_LowMemory());
        }
    });
    working.on<evEXMTerminate>(ended);

    // Both substates clear the pending flag on taking a request, even the one that drops it. Left
    // set, the flag would keep later loud exceptions from asking again.
    noDrainTrace.on<evEXMDrainTrace>(drainingTrace, [] { drainTaken(); });
    // Requests while draining are dropped: at most one drain per pause.
    drainingTrace.onEntry([] { drainTrace(); })
        .timeout(DRAIN_PAUSE_TIMEOUT, DRAIN_PAUSE_MS, noDrainTrace)
        .on<evEXMDrainTrace>([] { drainTaken(); });
}

void CRegistrationServer::postRegister(EXMI::IExceptionHandler* handler)
{
    TCSI_ASSERT(handler != nullptr);
    {
        CMutexGuard guard(m_handlerMutex);
        // Counted before sending, because the server may take the event before send returns, and
        // addHandler must find the count.
        ++m_queuedRegistrations[handler];
    }
    if (!send(new evEXMRegister(handler)))
    {
        // A full queue must not lose the registration: it takes effect here instead.
        CMutexGuard guard(m_handlerMutex);
        // No event will arrive to lower the count, so it is taken back here.
        if (--m_queuedRegistrations[handler] == 0)
            m_queuedRegistrations.erase(handler);
        // A server that has ended gains no handlers, and one already listed is not added twice, so
        // it gets each exception once.
        if (!isTerminated() &&
            std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end())
            m_handlers.push_back(handler);
    }
}

void CRegistrationServer::postUnregister(EXMI::IExceptionHandler* handler)
{
    TCSI_ASSERT(handler != nullptr);
    // The direct removal also voids registrations of the handler still queued, so they can't bring
    // it back afterwards.
    if (!send(new evEXMUnregister(handler)))
        removeHandlerNow(handler);
}

// Waits for the lock propagate holds during its calls, so when this returns to another thread, no
// call from the list into the handler is still running.
void CRegistrationServer::removeHandlerNow(EXMI::IExceptionHandler* handler)
{
    TCSI_ASSERT(handler != nullptr);
    CMutexGuard guard(m_handlerMutex);
    auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
    if (it != m_handlers.end())
        m_handlers.erase(it);
    auto queued = m_queuedRegistrations.find(handler);
    // Assigned, not added, since the queued count still includes registrations voided earlier.
    // With two queued the void count becomes 2; if the handler is then registered again,
    // addHandler skips the first two events and the third one lists it.
    if (queued != m_queuedRegistrations.end())
        m_voidRegistrations[handler] = queued->second;
}

std::size_t CRegistrationServer::getHandlerCount()
{
    CMutexGuard guard(m_handlerMutex);
    return m_handlers.size();
}

void CRegistrationServer::addHandler(EXMI::IExceptionHandler* handler)
{
    TCSI_ASSERT(handler != nullptr);
    CMutexGuard guard(m_handlerMutex);
    auto queued = m_queuedRegistrations.find(handler);
    // Lowered for void registrations too, so that the count matches what is still in the queue.
    if (queued != m_queuedRegistrations.end() && --queued->second == 0)
        m_queuedRegistrations.erase(queued);
    auto voided = m_voidRegistrations.find(handler);
    if (voided != m_voidRegistrations.end())
    {
        if (--voided->second == 0)
            m_voidRegistrations.erase(voided);
        return;
    }
    if (std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end())
        m_handlers.push_back(handler);
}

// Leaves the counters alone: this removal comes in queue order, so registrations posted before it
// have been taken and later ones must count.
void CRegistrationServer::removeHandler(EXMI::IExceptionHandler* handler)
{
    TCSI_ASSERT(handler != nullptr);
    CMutexGuard guard(m_handlerMutex);
    auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
    if (it != m_handlers.end())
        m_handlers.erase(it);
}

// The exception is only borrowed from the event, which gives up its reference when destroyed. A
// handler that keeps it longer must take its own, as CExceptionHandler does.
void CRegistrationServer::propagate(EXMI::IException& exception)
{
    // Watchers from outside see every exception the manager hands on (trace zones keep nothing).
    if (SYM::CBootLog::isEnabled())
    {
        const std::string line = "exception " + std::to_string(exception.getId()) + " severity " +
                                 std::to_string(exception.getSeverity()) + ": " +
                                 exception.getText();
        SYM::CBootLog::write("EXM", line.c_str());
    }
    {
        // The lock stays held through the calls, so a slow handler delays the others and whoever
        // wants to change the list.
        CMutexGuard guard(m_handlerMutex);
        for (EXMI::IExceptionHandler* handler : m_handlers)
            handler->receiveException(exception);
    }
    const int severity = exception.getSeverity();
    // Lower severities stop here unless the id is TAV_LowMemory, which goes on the bus whatever
    // its severity.
    if (!m_postOnBus.load() ||
        !(severity == EXMI::eSeverityError || severity == EXMI::eSeverityFatal ||
          exception.getId() == EXMI::TAV_LowMemory))
        return;
    MSBI::IMsgBusMGR* busManager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = busManager != nullptr ? busManager->getMsgBus() : nullptr;
    if (bus != nullptr)
        bus->sendMsg(new MSBI::CMsgException(
            severity, static_cast<EXMI::EExceptionId>(exception.getId()), exception.getText()));
}

void CRegistrationServer::drainTaken()
{
    if (CExmMGR* manager = dynamic_cast<CExmMGR*>(EXMI::IExmMGR::findInstance()))
        manager->m_drainPending.store(false);
}

void CRegistrationServer::drainTrace()
{
    // Without a controller nothing is drained, yet the pause still runs its course.
    if (TCSI::ITraceController* controller = TCSI::ITraceController::getInstance())
        controller->drain();
}

} // namespace EXM
