#include "serialisation/TCS/CTraceControlMGR.h"

#include "io/SPDI/ISerialProtokollMGR.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "platform/oxf/OMThread.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/TCS/CTraceController.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace TCS
{

namespace
{
std::atomic<CTraceControlMGR*> s_traceControlMGRInstance{nullptr};
} // namespace

void CTraceControlMGR::createInstance()
{
    TCSI_ASSERT_TEXT(s_traceControlMGRInstance.load() == nullptr, "second trace-control manager");
    s_traceControlMGRInstance.store(new CTraceControlMGR());
}

void CTraceControlMGR::deleteInstance()
{
    delete s_traceControlMGRInstance.exchange(nullptr);
}

CTraceControlMGR* CTraceControlMGR::getInstance()
{
    return s_traceControlMGRInstance.load();
}

TCSI::ITraceController* CTraceControlMGR::getTraceController()
{
    CTraceControlMGR* manager = getInstance();
    return manager != nullptr ? manager->m_traceController : nullptr;
}

CTraceControlMGR::CTraceControlMGR() : m_monitorCB(new CMonitorCB()), m_traceCB(new CTraceCB())
{
    TCSI_ASSERT(THM::CThreadMGR::hasInstance());
    THM::CThreadMGR::getInstance()->registerThreadOwner(this);

    m_traceController = new CTraceController(getThread());
    TCSI::ITraceController::setInstance(m_traceController);
    m_monitorCB->setController(m_traceController);
    m_traceCB->setController(m_traceController);
    // Without the serial protocol no monitor can connect: the controller keeps its binary log
    // and its log-to-file output, and leaves its start for the state without a monitor.
    if (!SPDI::ISerialProtokollMGR::hasInstance())
    {
        TCSI_ASSERT_TEXT(m_traceController->startBehavior(), "the trace controller cannot start");
        return;
    }
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    SPDI::IProtokollChannel* trace = protocol->createProtocolChannel(kTraceChannel, m_traceCB);
    TCSI_ASSERT_TEXT(trace != nullptr, "the trace channel cannot be opened");
    m_traceController->setTraceChannel(trace);
    SPDI::IProtokollChannel* monitor =
        protocol->createProtocolChannel(kMonitorChannel, m_monitorCB);
    TCSI_ASSERT_TEXT(monitor != nullptr, "the monitor channel cannot be opened");
    m_traceController->setMonitorChannel(monitor);
    TCSI_ASSERT_TEXT(m_traceController->startBehavior(), "the trace controller cannot start");
}

CTraceControlMGR::~CTraceControlMGR()
{
    if (m_traceController != nullptr)
    {
        TCSI::ITraceController::setInstance(nullptr);
        endController();
    }
    delete m_monitorCB;
    delete m_traceCB;
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(this);
}

void CTraceControlMGR::endController()
{
    // The controller, its binary log and its log-to-file output run on the controller's thread,
    // which may still be writing records queued a moment ago (a flood of traces up to the end):
    // they end there once those are written, and go there, and this waits for it. A thread that
    // takes no events any more leaves them to be deleted here.
    OMThread* thread = m_traceController->getThread();
    OMOSEventFlag gone;
    if (thread != nullptr && thread->isRunning() && thread != OMThread::getCurrentThread() &&
        !m_traceController->isTerminated() && m_traceController->endOnItsThread(&gone))
        gone.wait();
    else
        delete m_traceController;
    m_traceController = nullptr;
}

} // namespace TCS
