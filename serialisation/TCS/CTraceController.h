// The owner of the process's diagnostic outputs: the binary log (through the log controller),
// the log-to-file output and the link to an external monitor over two channels of the serial
// protocol, one for requests and answers (the monitor channel), one for trace records (the
// trace channel). A monitor asks for the version and zones, the threads, the observables, the
// statechart states and the live objects, sets zone levels and fetches the whole binary log; a
// failed assertion is recorded and, with a monitor connected, sent to it before the process ends.
//
//     ROOT
//     └── Working                 evTCSAssertionFailed: record it; evTCSDrain; evTCSLogSnapshot;
//         │                       evTCSInitLogToFileController
//         │                       evTCSEnd: the end (deleted on its thread)
//         ├── newStarting (default)  entry: init log-to-file, 2000 ms → Disconnected;
//         │                          evTCSMonitorReceived → Connected (request)
//         ├── Starting            entry: init log-to-file, message 0; evTCSMonitorSent →
//         │                       Connected; evTCSConnectionFailed → Disconnected
//         ├── Disconnected        entry: zone levels reset, disconnected flag;
//         │                       evTCSMonitorReceived → Connected (request)
//         ├── Connected           evTCSAssertionFailed → AssertionFailed (message 5);
//         │                       evTCSConnectionFailed → Disconnected; evTCSMonitorReceived
//         └── AssertionFailed     evTCSMonitorSent → Connected (assertion done);
//         evTCSMonitorReceived
//
// Requests are outside input: an unknown code, or one whose values are missing, is ignored with
// a Warning trace. The statechart, the log controller and the log-to-file output run on the
// controller's thread; the protocol callbacks and the blocking operations (drain, snapshot,
// assertion, waitForDisconnect) may come from any thread and only post events or wait on flags.
#pragma once

#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"
#include "io/SPDI/IProtokollCB.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "platform/oxf/OMReactive.h"
#include "serialisation/TCS/CTraceZoneControl.h"
#include "serialisation/TCSI/CDropCounter.h"
#include "serialisation/TCSI/ITraceController.h"

#include <atomic>
#include <memory>

namespace SPDI
{
class IProtokollChannel;
}

namespace TCS
{

class CLogController;
class CLogToFileController;
class evTCSAssertionFailed;

class CTraceController : public OMReactive, public TCSI::ITraceController
{
public:
    static constexpr int32_t kStartingMs = 2000;
    static constexpr int32_t kWaitMs = 2000;
    // Connection failures pending at once; more are dropped.
    static constexpr int kMaxPendingFailures = 10;

    // Builds the statechart on thread and installs the assertion handler's abort hook.
    explicit CTraceController(OMThread* thread);
    // Gives both channels back to the serial-protocol manager (when one is installed).
    ~CTraceController() override;

    // Before the statechart is started.
    void setMonitorChannel(SPDI::IProtokollChannel* channel) { m_monitorChannel = channel; }
    void setTraceChannel(SPDI::IProtokollChannel* channel) { m_traceChannel = channel; }

    void drain() override;
    void logSnapshot(std::vector<CLogEntry*>& entries) override;
    void getLogToFileWriter(RcPtr<BTI::ITypedWriter>& out, const char* fileName) override;
    void getLogWriter(RcPtr<BTI::ITypedWriter>& out) override;
    void getTraceWriter(RcPtr<BTI::ITypedWriter>& out) override;
    bool isLogToFileEnabled() override;
    bool isTraceActive() override;
    void assertionFailed(uint32_t threadId, const char* file, int line) override;
    void waitForDisconnect() override;

    // The protocol's reports, from any thread.
    virtual void onConnectionFailed();
    virtual void onMonitorReceived();
    virtual void onMonitorSent();

    CTraceZoneControl& getZoneControl() { return m_zoneControl; }

    // Any thread but the controller's, on a controller not ended: the controller ends once the
    // events queued before are taken, and the framework deletes it (with its binary log and
    // log-to-file output) on its own thread; gone is signalled when they are. False when its
    // thread takes no more events (it stops): nothing was asked then.
    bool endOnItsThread(OMOSEventFlag* gone);

private:
    // False (said as a warning) when the ended controller refused the event.
    bool post(OMEvent* event, const char* what);
    void handleMonitorRequest();
    void sendAssertion(const evTCSAssertionFailed& event);
    void recordAssertion(const evTCSAssertionFailed& event);
    void initLogToFile();
    void warnThreadConfiguration();
    void sendLog();
    void traceWarning(const std::string& text);

    OMOSEventFlag m_assertionDone;
    OMOSEventFlag m_drainDone;
    OMOSEventFlag m_disconnected;
    OMOSEventFlag m_snapshotDone;
    CVersionInfo m_version;
    CTraceZoneControl m_zoneControl;
    TCSI::CDropCounter m_droppedRequests;
    std::unique_ptr<CLogController> m_logController;
    std::unique_ptr<CLogToFileController> m_logToFile;
    SPDI::IProtokollChannel* m_monitorChannel = nullptr;
    SPDI::IProtokollChannel* m_traceChannel = nullptr;
    // Mirrors of the state Disconnected and of the log-to-file output for other threads.
    std::atomic<bool> m_inDisconnected{false};
    std::atomic<CLogToFileController*> m_logToFileForOthers{nullptr};
    // Set while an assertion is being reported, so a failure inside the report ends at once.
    std::atomic<bool> m_reporting{false};
    // Signalled at the end of the destructor (endOnItsThread).
    OMOSEventFlag* m_gone = nullptr;
};

// The monitor channel's callback: every report goes to the controller.
class CMonitorCB : public SPDI::IProtokollCB
{
public:
    void setController(CTraceController* controller) { m_controller = controller; }
    void onConnectionFailed() override;
    void onReceived() override;
    void onSent() override;

private:
    CTraceController* m_controller = nullptr;
};

// The trace channel's callback: only a failed connection matters.
class CTraceCB : public SPDI::IProtokollCB
{
public:
    void setController(CTraceController* controller) { m_controller = controller; }
    void onConnectionFailed() override;
    void onReceived() override {}
    void onSent() override {}

private:
    CTraceController* m_controller = nullptr;
};

} // namespace TCS
