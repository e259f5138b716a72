// The exception manager's statechart on its own thread: it keeps the list of exception
// handlers, hands every thrown exception to each of them in registration order, posts errors,
// fatal errors and the low-memory warning on the message bus, and drains the trace log at most
// once per 500 ms.
//
// States: Working (noDrainTrace, drainingTrace) and a final state entered on evEXMTerminate,
// after which the server takes nothing. The manager owns the server (it is not deleted when it
// ends). Registration changes arrive as events, but the handler list also has a lock of its
// own, held while the handlers are called, so that a handler being destroyed can leave at once
// from its own thread (removeHandlerNow) and is never called afterwards.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "platform/oxf/OMReactive.h"
#include "serialisation/TCSI/CObservableReactive.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

namespace EXMI
{
class IException;
class IExceptionHandler;
} // namespace EXMI

namespace EXM
{

class CRegistrationServer : public TCSI::CObservableReactive
{
public:
    static constexpr uint32_t DRAIN_PAUSE_MS = 500;
    // The timeout that ends the pause after a drain.
    static constexpr uint16_t DRAIN_PAUSE_TIMEOUT = 1;

    explicit CRegistrationServer(OMThread* thread);

    void setPostOnBus(bool on) { m_postOnBus.store(on); }
    bool isPostingOnBus() const { return m_postOnBus.load(); }

    // Any thread: post the change to the server.
    void postRegister(EXMI::IExceptionHandler* handler);
    void postUnregister(EXMI::IExceptionHandler* handler);
    // Any thread: the handler leaves now, and registrations of it still queued are void.
    void removeHandlerNow(EXMI::IExceptionHandler* handler);

    std::size_t getHandlerCount();

private:
    void addHandler(EXMI::IExceptionHandler* handler);
    void removeHandler(EXMI::IExceptionHandler* handler);
    void propagate(EXMI::IException& exception);
    static void drainTrace();
    // A drain request was taken: the next loud exception may ask again.
    static void drainTaken();

    std::atomic<bool> m_postOnBus{false};
    CMutex m_handlerMutex;
    std::vector<EXMI::IExceptionHandler*> m_handlers;
    // Registrations posted and not yet taken, and how many of those are void, per handler.
    std::map<EXMI::IExceptionHandler*, int> m_queuedRegistrations;
    std::map<EXMI::IExceptionHandler*, int> m_voidRegistrations;
};

} // namespace EXM
