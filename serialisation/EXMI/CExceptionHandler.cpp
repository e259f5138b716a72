#include "serialisation/EXMI/CExceptionHandler.h"

#include "platform/oxf/OMThread.h"
#include "serialisation/EXMI/CHandlerAutomaton.h"
#include "serialisation/EXMI/EXMIEvents.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace EXMI
{

namespace
{
TCSI::CTraceZone s_exmiPackageZone("EXMI", TCSI::eWarning);
}

CExceptionHandler::CExceptionHandler(OMThread* thread) : CExceptionHandler(nullptr, thread) {}

CExceptionHandler::CExceptionHandler(CExceptionHandler* target, OMThread* thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr && thread != OMThread::getMainThread(),
                     "exception handler on the framework's main thread");
    m_automaton = new CHandlerAutomaton(target != nullptr ? target : this, thread);
}

CExceptionHandler::~CExceptionHandler()
{
    if (m_registered)
    {
        if (IExmMGR* manager = IExmMGR::findInstance())
            manager->unregisterHandlerNow(this);
    }
    m_automaton->detachTarget();
    if (m_started)
    {
        // The exceptions queued before the terminate event go without being dispatched; when
        // even that event finds the queue full, the automaton ends at once (the framework then
        // drops its queued events).
        if (!m_automaton->send(new evEXMITerminate()))
            m_automaton->terminate();
    }
    else
    {
        // Never started: nothing is queued for it and no thread takes its events.
        delete m_automaton;
    }
    std::deque<IException*> backlog;
    {
        std::lock_guard<std::recursive_mutex> lock(m_backlogMutex);
        backlog.swap(m_backlog);
    }
    for (IException* exception : backlog)
        exception->release();
}

bool CExceptionHandler::start()
{
    m_started = m_automaton->startBehavior();
    return m_started;
}

void CExceptionHandler::setRegistered(bool registered)
{
    IExmMGR* manager = IExmMGR::getInstance();
    if (manager == nullptr)
        return;
    m_registered = registered;
    if (registered)
        manager->registerHandler(this);
    else
        manager->unregisterHandlerNow(this);
}

void CExceptionHandler::receiveException(IException& exception)
{
    TCSI_ASSERT_TEXT(m_started, "exception handed to a handler that was not started");
    exception.addRef();
    std::lock_guard<std::recursive_mutex> lock(m_backlogMutex);
    // Kept-back exceptions go first, so the order stays.
    m_backlog.push_back(&exception);
    drainBacklog();
}

void CExceptionHandler::drainBacklog()
{
    std::lock_guard<std::recursive_mutex> lock(m_backlogMutex);
    while (!m_backlog.empty())
    {
        IException* exception = m_backlog.front();
        // A refused event would release the reference it carries: take one for it.
        exception->addRef();
        if (!m_automaton->send(new evEXMIException(exception)))
        {
            if (s_exmiPackageZone.isEnabled(TCSI::eWarning))
            {
                RcPtr<BTI::ITypedWriter> writer;
                s_exmiPackageZone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
                writer->write("event queue full, exception kept: ").write(exception->getText());
            }
            return;
        }
        m_backlog.pop_front();
        exception->release();
    }
}

std::size_t CExceptionHandler::getBacklogSize() const
{
    std::lock_guard<std::recursive_mutex> lock(m_backlogMutex);
    return m_backlog.size();
}

} // namespace EXMI
