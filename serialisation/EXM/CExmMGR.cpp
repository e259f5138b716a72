/*
 * Collects exceptions from callers and from hooks on memory pools, the OS layer, the bus client
 * and serial input, and sends them as events to a registration server. Until doInitialize has
 * started that server, they are announced and kept in m_early, then handed over in one batch.
 * Fatal ones also start the system's fatal handling, which does not wait for the queue. The static
 * hooks find the manager through process-wide pointers. The server has to be created by
 * doCreateSubSystem before doInitialize, which otherwise fails its step.
 */
#include "serialisation/EXM/CExmMGR.h"

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "io/IOPI/CIOHandlerTable.h"
#include "runtime/MSBI/CMsgBusClient.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/SYM/CBootLog.h"
#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/EXM/CRegistrationServer.h"
#include "serialisation/EXM/EXMEvents.h"
#include "serialisation/EXMI/CTAV_Abort.h"
#include "serialisation/EXMI/CTAV_MemoryPoolEmpty.h"
#include "serialisation/EXMI/CTAV_MemoryPoolLow.h"
#include "serialisation/EXMI/CTAV_SerialBufferOverflow.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IAbortHandler.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/ITraceController.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace EXM
{

namespace
{

// Process-wide data of the manager, read by the installed hooks.
struct CExmProcessData
{
    // Null while no manager exists; the pool, memory status and serial hooks then do nothing.
    std::atomic<CExmMGR*> instance{nullptr};
    std::atomic<EXMI::IAbortHandler*> abortHandler{nullptr};
    // The report lines handed to the abort handler; they only grow. The texts are kept here so
    // that the pointers stay valid.
    std::mutex abortMessagesMutex;
    // A deque, because appending to it never moves the strings already there. A vector would move
    // them when it grows, and the c_str() pointers of short texts could dangle.
    std::deque<std::string> abortTexts;
    std::vector<const char*> abortMessages;
    // Set while onAbort runs, so that an abort raised during the handling returns at once instead
    // of recursing.
    std::atomic<bool> inAbortHandler{false};
    std::atomic<bool> inMemoryStatusHandler{false};
    // This flag and the next are set once the server has accepted the event, so each condition is
    // reported once.
    std::atomic<bool> lowMemorySent{false};
    std::atomic<bool> outOfMemorySent{false};
};

// Built on first use and never deleted, so hooks can reach it during static initialisation and
// destruction alike.
CExmProcessData& exmProcessData()
{
    static CExmProcessData* data = new CExmProcessData();
    return *data;
}

// Appends lines to the report list and hands the list to the abort handler, if one is set.
void reportAbort(std::initializer_list<const char*> lines)
{
    CExmProcessData& data = exmProcessData();
    EXMI::IAbortHandler* handler = data.abortHandler.load();
    if (handler == nullptr)
        return;
    std::vector<const char*> messages;
    {
        std::lock_guard<std::mutex> lock(data.abortMessagesMutex);
        for (const char* line : lines)
        {
            data.abortTexts.emplace_back(line != nullptr ? line : "");
            data.abortMessages.push_back(data.abortTexts.back().c_str());
        }
        // The handler gets the whole list so far, not just the new lines. It works on a copy,
        // called outside the lock, so a handler that causes another report does not deadlock.
        messages = data.abortMessages;
    }
    handler->handleAbort(messages);
}

void startSystemFatalHandling()
{
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->onFatalError();
}

} // namespace

void CExmMGR::create()
{
    auto* manager = new CExmMGR();
    SYMI::registerThreadOwner(manager);
    EXMI::IExmMGR::setInstance(manager);
}

// The instance is stored before the hooks are installed, so a hook that fires at once already
// finds the manager.
CExmMGR::CExmMGR()
{
    CExmProcessData& data = exmProcessData();
    data.instance.store(this);
    {
        std::lock_guard<std::mutex> lock(data.abortMessagesMutex);
        data.abortMessages.reserve(30);
    }
    CMemoryPool::setPoolLowHandler(&CExmMGR::onPoolLow);
    CMemoryPool::setPoolEmptyHandler(&CExmMGR::onPoolEmpty);
    // These two hooks are set on a service manager object and so need one to exist by now; the
    // memory handler below is static and does not.
    if (OSSI::IOSServiceMGR::hasInstance())
    {
        OSSI::IOSServiceMGR::getInstance()->setAbortHandler(&CExmMGR::onAbort);
        OSSI::IOSServiceMGR::getInstance()->setAuxiliaryHandler(&CExmMGR::onAuxiliary);
    }
    OSSI::IOSServiceMGR::setMemoryHandler(&CExmMGR::onMemoryStatus);
    MSBI::CMsgBusClient::setQueueFullHook(&CExmMGR::onBusClientQueueFull);
}

// Takes the hooks off first, then clears the instance, then deletes the server that the hooks lead
// to. The serial overflow handler stays in its table and finds a null instance from then on.
CExmMGR::~CExmMGR()
{
    MSBI::CMsgBusClient::setQueueFullHook(nullptr);
    OSSI::IOSServiceMGR::setMemoryHandler(nullptr);
    if (OSSI::IOSServiceMGR::hasInstance())
    {
        OSSI::IOSServiceMGR::getInstance()->setAbortHandler(nullptr);
        OSSI::IOSServiceMGR::getInstance()->setAuxiliaryHandler(nullptr);
    }
    CMemoryPool::setPoolLowHandler(nullptr);
    CMemoryPool::setPoolEmptyHandler(nullptr);
    // Clears the pointer only if it still names this manager, so that of a newer one survives. The
    // exchange needs a local it can overwrite.
    CExmMGR* self = this;
    exmProcessData().instance.compare_exchange_strong(self, nullptr);
    delete m_server.exchange(nullptr);
    // These were never handed to the server, so the reference taken in throwException is still
    // held here.
    for (EXMI::IException* exception : m_early)
        exception->release();
    m_early.clear();
}

void CExmMGR::doCreateSubSystem()
{
    // The server exists from here on but does not run yet; handlers can already be registered. A
    // second call keeps the first server.
    if (m_server.load() == nullptr)
        m_server.store(new CRegistrationServer(getThread()));
}

void CExmMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    // On failure m_serverRunning stays false, so exceptions thrown later are still announced and
    // kept.
    CRegistrationServer* server = m_server.load();
    if (server == nullptr || !server->startBehavior())
    {
        if (!token.isNull())
            token.get()->fail();
        return;
    }
    // First those thrown before there was a manager, then those thrown before the server ran.
    std::vector<EXMI::IException*> early = EXMI::takeKeptExceptions();
    // Gives each of these a reference for its event; those in m_early already hold one from
    // throwException.
    for (EXMI::IException* exception : early)
        exception->addRef();
    {
        // The flag and the list change under one lock. A thread in throwException either gets its
        // exception into this batch or sees the flag and posts it itself, so none is left behind
        // in m_early.
        CMutexGuard guard(m_earlyMutex);
        m_serverRunning = true;
        early.insert(early.end(), m_early.begin(), m_early.end());
        m_early.clear();
    }
    // A fatal one kept while there was no manager stops the machine now, as it would have then.
    for (EXMI::IException* exception : early)
        if (exception->getSeverity() == EXMI::eSeverityFatal && !m_fatalError.exchange(true))
            startSystemFatalHandling();
    // Each kept reference goes with its event.
    for (EXMI::IException* exception : early)
        post(exception);
}

// Uses up one reference of the caller's, whether the report is accepted or not.
void CExmMGR::post(EXMI::IException* exception)
{
    CRegistrationServer* server = m_server.load();
    OMThread* thread = server != nullptr ? server->getThread() : nullptr;
    // Leaves QUEUE_RESERVE places to other events, such as the one that terminates the server.
    // With a queue of 100 and a reserve of 10, a report is sent while at most 89 events wait.
    // Without a thread there is no room at all.
    const bool room =
        thread != nullptr && thread->getQueuedCount() + QUEUE_RESERVE < thread->getQueueSize();
    if (room && server->send(new evEXMPropagate(exception)))
        return;
    // A refused event let its reference go with it.
    if (!room)
        exception->release();
    refused(*exception);
}

// Does not look at the exception, whose reference post has already given up. Each refusal is
// counted, but only the first is printed and logged, so a flood of reports does not become a flood
// of lines.
void CExmMGR::refused(const EXMI::IException&)
{
    const uint32_t count = m_refused.fetch_add(1) + 1;
    if (m_refusalSaid.exchange(true))
        return;
    const std::string line = "exception manager: report dropped, its queue is full (" +
                             std::to_string(count) + " dropped since the start)";
    std::fprintf(stderr, "t52sim: %s\n", line.c_str());
    SYM::CBootLog::write("EXM", line.c_str());
}

bool CExmMGR::doResolveRelations()
{
    bool busExists = false;
    busExists = MSBI::IMsgBusMGR::getInstance() != nullptr;
    if (CRegistrationServer* server = m_server.load())
        server->setPostOnBus(busExists);
    return true;
}

void CExmMGR::doTerminate()
{
    if (CRegistrationServer* server = m_server.load())
    {
        // When the queue does not take the event, the server is terminated directly, so shutdown
        // does not depend on a free place.
        if (!server->send(new evEXMTerminate()))
            server->terminate();
    }
}

// Goes straight to the abort handler without using the server or its queue.
void CExmMGR::onFatalError()
{
    reportAbort({FATAL_ERROR_TEXT});
}

// Exceptions with these ids are reported like others but do not cause the trace to be drained.
bool CExmMGR::isQuiet(int id)
{
    return id == EXMI::TAV_ConditionViolation || id == EXMI::TAV_ThreadBreak ||
           id == EXMI::TAV_ThreadRunOut || id == EXMI::TAV_MainDriveBlocked;
}

void CExmMGR::throwException(EXMI::IException* exception)
{
    TCSI_ASSERT_TEXT(exception != nullptr, "null exception thrown");
    // The reference of this call. It passes to m_early when the exception is kept, and is released
    // at the end otherwise.
    exception->addRef();
    const bool fatal = exception->getSeverity() == EXMI::eSeverityFatal;
    const bool loud = !isQuiet(exception->getId());
    if (fatal)
    {
        // Comes before any queuing, so a full queue or a server not yet running cannot hold up the
        // fatal handling. The flag also keeps doInitialize from starting it again for a kept
        // exception.
        m_fatalError.store(true);
        startSystemFatalHandling();
    }
    {
        CMutexGuard guard(m_earlyMutex);
        if (!m_serverRunning)
        {
            // Nothing would hand it on before the server runs: said at once, so that it reaches
            // someone even when the boot stops before then, and kept until the server runs.
            EXMI::announceEarlyException(*exception);
            m_early.push_back(exception);
            return;
        }
    }
    if (CRegistrationServer* server = m_server.load())
    {
        // A second reference, for the event. The first keeps the exception alive to the end of
        // this method, even if the server has finished with the event by then.
        exception->addRef();
        post(exception);
        // Only one drain request is outstanding at a time: while m_drainPending is set, further
        // exceptions add none. If the server refuses the event, the flag is taken back so that the
        // next exception tries again.
        if (loud && !fatal && !m_drainPending.exchange(true) &&
            !server->send(new evEXMDrainTrace()))
            m_drainPending.store(false);
    }
    else if (loud && !fatal)
    {
        // With no server to take the request, the trace is drained on the calling thread.
        if (TCSI::ITraceController* controller = TCSI::ITraceController::getInstance())
            controller->drain();
    }
    exception->release();
}

// The lock covers only the reading of the flag. Before the server runs, the base class deals with
// the request; afterwards it enters the same queue as the reports.
void CExmMGR::notifyWhenHandedOn(OMReactive* target, OMEvent* reply)
{
    bool running = false;
    {
        CMutexGuard guard(m_earlyMutex);
        running = m_serverRunning;
    }
    CRegistrationServer* server = m_server.load();
    if (!running || server == nullptr)
    {
        EXMI::IExmMGR::notifyWhenHandedOn(target, reply);
        return;
    }
    // A refused request answers as it goes.
    (void)server->send(new evEXMHandedOn(target, reply));
}

void CExmMGR::registerHandler(EXMI::IExceptionHandler* handler)
{
    TCSI_ASSERT_TEXT(handler != nullptr, "null exception handler registered");
    CRegistrationServer* server = m_server.load();
    // Registering needs the server, so doCreateSubSystem must have run; unregistering without a
    // server does nothing.
    TCSI_ASSERT_TEXT(server != nullptr,
                     "exception handler registered before the manager was created");
    server->postRegister(handler);
}

void CExmMGR::unregisterHandler(EXMI::IExceptionHandler* handler)
{
    TCSI_ASSERT_TEXT(handler != nullptr, "null exception handler unregistered");
    if (CRegistrationServer* server = m_server.load())
        server->postUnregister(handler);
}

void CExmMGR::unregisterHandlerNow(EXMI::IExceptionHandler* handler)
{
    TCSI_ASSERT_TEXT(handler != nullptr, "null exception handler unregistered");
    if (CRegistrationServer* server = m_server.load())
        server->removeHandlerNow(handler);
}

// m_mutex orders the setters only. A report already under way goes on with the handler it loaded,
// so the old handler must outlive that report.
void CExmMGR::setAbortHandler(EXMI::IAbortHandler* handler)
{
    CMutexGuard guard(m_mutex);
    exmProcessData().abortHandler.store(handler);
}

void CExmMGR::clearAbortHandler()
{
    CMutexGuard guard(m_mutex);
    exmProcessData().abortHandler.store(nullptr);
}

void CExmMGR::onPoolLow(const char* poolName, int value)
{
    if (CExmMGR* manager = exmProcessData().instance.load())
        manager->throwException(
            new EXMI::CTAV_MemoryPoolLow(poolName != nullptr ? poolName : "", value));
}

void CExmMGR::onPoolEmpty(const char* poolName, int heapBlocks)
{
    // A pool that served the block from the heap is worth knowing about, not worth stopping the
    // machine for; a request that got no block at all is.
    const int severity = heapBlocks > 0 ? EXMI::eSeverityInfo : EXMI::eSeverityFatal;
    if (CExmMGR* manager = exmProcessData().instance.load())
        manager->throwException(
            new EXMI::CTAV_MemoryPoolEmpty(poolName != nullptr ? poolName : "", severity));
}

void CExmMGR::onAbort(int, const char* threadName)
{
    CExmProcessData& data = exmProcessData();
    if (data.inAbortHandler.exchange(true))
        return;
    // A null threadName becomes an empty line in reportAbort, so the list holds no null pointers.
    reportAbort({ABORT_TEXT, threadName});
    startSystemFatalHandling();
    data.inAbortHandler.store(false);
}

void CExmMGR::onAuxiliary() {}

void CExmMGR::onMemoryStatus(unsigned first, unsigned second)
{
    CExmProcessData& data = exmProcessData();
    CExmMGR* manager = data.instance.load();
    // The exchange runs only when there is a manager; otherwise this return would leave the flag
    // set and block later calls.
    if (manager == nullptr || data.inMemoryStatusHandler.exchange(true))
        return;
    manager->m_fatalError.store(true);
    // With second at 500000, a first of 599999 counts as out of memory and 600000 as low memory.
    const bool outOfMemory = first < second + 100000u;
    std::atomic<bool>& sent = outOfMemory ? data.outOfMemorySent : data.lowMemorySent;
    CRegistrationServer* server = manager->m_server.load();
    if (server != nullptr && !sent.load())
    {
        // The flag is set only after the event is accepted, so a refused one is tried again at the
        // next call.
        if (server->send(new evEXMLowMemory(outOfMemory)))
            sent.store(true);
    }
    data.inMemoryStatusHandler.store(false);
}

void CExmMGR::resetForTest()
{
    CExmProcessData& data = exmProcessData();
    {
        std::lock_guard<std::mutex> lock(data.abortMessagesMutex);
        // The pointers go before the texts they point into.
        data.abortMessages.clear();
        data.abortTexts.clear();
    }
    data.lowMemorySent.store(false);
    data.outOfMemorySent.store(false);
}

// The I/O package's handler table calls the overflow handler at index 1; entered at static
// initialisation.
const bool s_exmSerialOverflowHandlerEntered =
    (IOPI::CIOHandlerTable::getInstance().registerHandler(1, &CExmMGR::onSerialBufferOverflow),
     true);

void CExmMGR::onSerialBufferOverflow()
{
    // The handler is registered at static initialisation, so it can be called before a manager
    // exists.
    if (CExmMGR* manager = exmProcessData().instance.load())
        manager->throwException(
            new EXMI::CTAV_SerialBufferOverflow("RS232 BufferOverflow", EXMI::eSeverityError));
}

void CExmMGR::onBusClientQueueFull(const char* text, const char* clientName)
{
    // Unlike onAbort, this goes through throwException, so it is kept or queued like other
    // exceptions. The manager comes from findInstance, not from the process data.
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::findInstance())
        manager->throwException(new EXMI::CTAV_Abort(0, clientName != nullptr ? clientName : "",
                                                     text != nullptr ? text : ""));
}

} // namespace EXM
