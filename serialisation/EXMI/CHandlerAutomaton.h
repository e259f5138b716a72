// The statechart that brings exceptions onto a handler's own thread: one state, catching, in
// which each evEXMIException is dispatched to the target handler and released.
//
// The handler detaches itself when its destruction begins (under the automaton's lock, so a
// dispatch in progress ends first); exceptions still queued then are released without being
// dispatched, and the automaton ends on evEXMITerminate (or at once when that cannot be
// queued), after which the framework deletes it on its thread. Runs on the handler's thread;
// detach from any thread.
#pragma once

#include "platform/oxf/OMReactive.h"

#include <mutex>

namespace EXMI
{

class CExceptionHandler;

class CHandlerAutomaton : public OMReactive
{
public:
    CHandlerAutomaton(CExceptionHandler* target, OMThread* thread);

    // No exception reaches the target after this returns.
    void detachTarget();

private:
    void deliver(class evEXMIException& event);

    std::mutex m_targetMutex;
    CExceptionHandler* m_target;
};

} // namespace EXMI
