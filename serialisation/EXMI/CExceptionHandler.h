// The ready-made exception handler: exceptions that the manager hands over on its thread are
// moved onto the handler's own thread by a small statechart (CHandlerAutomaton), where the
// typed operations run in the order the exceptions were thrown.
//
// Use: construct with the thread, start, setRegistered(true); derived classes override
// handleException and the typed operations, never receiveException. When the handler's event
// queue is full an exception is kept back, in order, and posted at the next chance (the next
// exception handed over, or the next one taken on the handler's thread), so none is lost.
// Destruction may happen on any thread while exceptions are queued: the handler leaves the
// manager at once, detaches its automaton and lets every queued exception go exactly once.
// A derived class that may be destroyed while exceptions are thrown calls setRegistered(false)
// first in its own destructor, so that none arrives while its own part is being torn down.
#pragma once

#include "serialisation/EXMI/IExceptionHandler.h"

#include <deque>
#include <mutex>

class OMThread;

namespace EXMI
{

class CHandlerAutomaton;

class CExceptionHandler : public IExceptionHandler
{
public:
    // The framework's main thread is a broken invariant.
    explicit CExceptionHandler(OMThread* thread);
    // The automaton delivers to target instead of this object.
    CExceptionHandler(CExceptionHandler* target, OMThread* thread);
    ~CExceptionHandler() override;
    CExceptionHandler(const CExceptionHandler&) = delete;
    CExceptionHandler& operator=(const CExceptionHandler&) = delete;

    bool start();
    // Registers with (true) or leaves (false) the registered exception manager; nothing when
    // there is none.
    void setRegistered(bool registered);
    bool isRegistered() const { return m_registered; }
    bool isStarted() const { return m_started; }

    // On the manager's thread. Before start it is a broken invariant.
    void receiveException(IException& exception) final;

    // Posts the exceptions kept back for a full queue, in order, as long as the queue takes
    // them. Any thread.
    void drainBacklog();
    // Exceptions kept back now.
    std::size_t getBacklogSize() const;

private:
    bool m_registered = false;
    bool m_started = false;
    CHandlerAutomaton* m_automaton;

    mutable std::recursive_mutex m_backlogMutex;
    std::deque<IException*> m_backlog;
};

} // namespace EXMI
