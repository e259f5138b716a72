// The exception manager ("EXM", priority 5): the implementation of EXMI::IExmMGR.
//
// throwException runs on the thrower's thread: a fatal exception sets the fatal flag and
// starts the system manager's fatal handling at once; then the exception is posted to the
// registration server on the manager's thread, which hands it to the handlers and, for errors,
// fatal errors and the low-memory warning, to the message bus. Loud exceptions (all but
// condition violations, thread breaks and run-outs, and a blocked main drive) that are not
// fatal ask for a trace-log drain (one request stands for all until the server takes it). A
// flood never fills the manager's queue: a propagation that would take its last places is
// counted and said instead of queued. The constructor also installs the runtime's pool, abort,
// memory and bus-client hooks, which turn those reports into exceptions; the destructor
// removes them. One instance, made by the start-up sequence.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "serialisation/EXM/CHeapObserver.h"
#include "serialisation/EXMI/IExmMGR.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace EXM
{

class CRegistrationServer;

class CExmMGR : public EXMI::IExmMGR
{
public:
    static constexpr unsigned PRIORITY = 5;
    static constexpr const char* FATAL_ERROR_TEXT = "!!! Fatal Error !!!";
    static constexpr const char* ABORT_TEXT = "ABORT handler called! Current Thread:";

    // The start-up sequence's entry: constructs the manager, has the thread manager give it its
    // thread and registers it as the exception manager.
    static void create();

    CExmMGR();
    ~CExmMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override;
    void doTerminate() override;
    void onFatalError() override;

    bool hasFatalError() override { return m_fatalError.load(); }
    void registerHandler(EXMI::IExceptionHandler* handler) override;
    void setAbortHandler(EXMI::IAbortHandler* handler) override;
    void throwException(EXMI::IException* exception) override;
    void unregisterHandler(EXMI::IExceptionHandler* handler) override;
    void clearAbortHandler() override;
    void unregisterHandlerNow(EXMI::IExceptionHandler* handler) override;
    void notifyWhenHandedOn(OMReactive* target, OMEvent* reply) override;

    // Places of the manager's queue a propagation leaves free: the system manager's steps for
    // the manager's runner and the registrations must still find room during a flood.
    static constexpr uint32_t QUEUE_RESERVE = 20;

    // Null before doCreateSubSystem.
    CRegistrationServer* getRegistrationServer() const { return m_server.load(); }
    // Exceptions that reached no handler because the manager's event queue was full (up to
    // its reserve): counted, and said once a burst on the error output and the boot log.
    uint32_t getRefusedCount() const { return m_refused.load(); }
    // Lets the next refusal be said again (the server calls it when it has caught up).
    void onCaughtUp() { m_refusalSaid.store(false); }

    // The exceptions that are quiet: they ask for no trace drain.
    static bool isQuiet(int id);

    // The installed runtime hooks (public for the tests that call them as the runtime would).
    static void onPoolLow(const char* poolName, int value);
    // heapBlocks: how many blocks the pool has served from the heap (information), or 0 when
    // the request got no block (fatal).
    static void onPoolEmpty(const char* poolName, int heapBlocks);
    static void onAbort(int pc, const char* threadName);
    static void onAuxiliary();
    static void onMemoryStatus(unsigned first, unsigned second);
    static void onSerialBufferOverflow();
    static void onBusClientQueueFull(const char* text, const char* clientName);

    // Tests only: the process-wide report lines and the memory warnings already told go back
    // to the state of program start.
    static void resetForTest();

private:
    CMutex m_mutex;
    CHeapObserver m_heapObserver;
    std::atomic<bool> m_fatalError{false};
    std::atomic<CRegistrationServer*> m_server{nullptr};
    std::atomic<uint32_t> m_refused{0};
    std::atomic<bool> m_refusalSaid{false};
    // A trace drain is on its way: one request stands for all loud exceptions until it is taken.
    std::atomic<bool> m_drainPending{false};
    // Exceptions thrown before the registration server runs (a damaged file met while the
    // managers are created): written to the error output at once, kept, each with a reference,
    // and handed on once it runs, after those kept before there was a manager.
    CMutex m_earlyMutex;
    bool m_serverRunning = false;
    std::vector<EXMI::IException*> m_early;

    // Posts the propagation unless the queue is full up to its reserve; counts and says a
    // refusal. The reference the event would carry goes either way.
    void post(EXMI::IException* exception);
    void refused(const EXMI::IException& exception);

    friend class CRegistrationServer;
};

} // namespace EXM
