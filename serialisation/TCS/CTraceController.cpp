#include "serialisation/TCS/CTraceController.h"

#include "io/SPDI/IProtokollChannel.h"
#include "io/SPDI/ISerialProtokollMGR.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/BTI/ITypedReader.h"
#include "serialisation/TCS/CLogController.h"
#include "serialisation/TCS/CLogEntry.h"
#include "serialisation/TCS/CLogToFileController.h"
#include "serialisation/TCS/CLogToFileWriter.h"
#include "serialisation/TCS/CLogWriter.h"
#include "serialisation/TCS/TCSEvents.h"
#include "serialisation/TCS/TCSRegistration.h"
#include "serialisation/TCSI/CNullWriter.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "serialisation/TCSI/CTraceWriter.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/ETraceChannel.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <string>

namespace TCS
{

namespace
{

enum ETimeout : uint16_t
{
    eStartingTimeout = 1
};

// Requests of the monitor and messages to it.
enum ERequest : uint32_t
{
    eIdentify = 0,
    eObservables = 1,
    eStates = 2,
    eSetZoneLevel = 3,
    eSetAllLevels = 4,
    eResetLevels = 5,
    eDisconnect = 6,
    eFetchLog = 7,
    eLiveObjects = 8
};

enum EMessage : uint32_t
{
    eMsgIdentity = 1,
    eMsgThreads = 2,
    eMsgObservables = 3,
    eMsgStates = 4,
    eMsgAssertion = 5,
    eMsgLiveObjects = 6
};

const std::string kStars(57, '*');

// One trace record of the package's zone with the strings, through inner.
void writeRecord(const RcPtr<BTI::ITypedWriter>& inner, int level, int channel,
                 std::initializer_list<std::string> texts)
{
    {
        TCSI::CTraceWriter record(getPackageZone().getId(), static_cast<char>(level),
                                  static_cast<char>(channel), inner);
        for (const std::string& text : texts)
            record.write(text);
    }
    inner->flush();
}

} // namespace

CTraceController::CTraceController(OMThread* thread)
    : OMReactive(thread), m_version("EmulatorKR7", 28, 45, 90),
      m_droppedRequests(getPackageZone(), "monitor requests")
{
    TCSI_ASSERT(thread != nullptr);
    if (OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::getInstance()->setAbortHandler(&TCSI::assertionAbortHook);
    m_logController = std::make_unique<CLogController>(&m_zoneControl, thread);

    OMOrState& working = root().orState("Working");
    OMLeafState& newStarting = working.leaf("newStarting");
    OMLeafState& starting = working.leaf("Starting");
    OMLeafState& disconnected = working.leaf("Disconnected");
    OMLeafState& connected = working.leaf("Connected");
    OMLeafState& assertionFailed = working.leaf("AssertionFailed");

    working.onEntry([this] { m_logController->startBehavior(); })
        .on<evTCSAssertionFailed>([this](evTCSAssertionFailed& e) {
            recordAssertion(e);
            m_assertionDone.signal();
        })
        .on<evTCSInitLogToFileController>(
            [this](evTCSInitLogToFileController&) { initLogToFile(); })
        .on<evTCSEnd>([this](evTCSEnd&) { terminate(); })
        .on<evTCSDrain>([this](evTCSDrain&) {
            m_logController->drain();
            m_drainDone.signal();
        })
        .on<evTCSLogSnapshot>([this](evTCSLogSnapshot& e) {
            std::vector<CLogEntry> entries;
            m_logController->readEntries(entries);
            for (CLogEntry& entry : entries)
                e.entries->push_back(new CLogEntry(std::move(entry)));
            m_snapshotDone.signal();
        });

    newStarting.onEntry([this] { post(new evTCSInitLogToFileController(), "log-to-file start"); })
        .timeout(eStartingTimeout, kStartingMs, disconnected)
        .on<evTCSMonitorReceived>(connected, [this] { handleMonitorRequest(); });

    starting
        .onEntry([this] {
            post(new evTCSInitLogToFileController(), "log-to-file start");
            RcPtr<BTI::ITypedWriter> writer;
            m_monitorChannel->getWriter(writer);
            writer->write(static_cast<uint32_t>(0));
            writer->flush();
        })
        .on<evTCSMonitorSent>(connected)
        .on<evTCSConnectionFailed>(disconnected);

    disconnected
        .onEntry([this] {
            m_inDisconnected.store(true);
            m_zoneControl.resetLevels();
            m_disconnected.signal();
        })
        .onExit([this] { m_inDisconnected.store(false); })
        .on<evTCSMonitorReceived>(connected, [this] { handleMonitorRequest(); });

    connected
        .on<evTCSAssertionFailed>(assertionFailed,
                                  [this](evTCSAssertionFailed& e) { sendAssertion(e); })
        .on<evTCSConnectionFailed>(disconnected)
        .on<evTCSMonitorReceived>([this](evTCSMonitorReceived&) { handleMonitorRequest(); });

    assertionFailed.on<evTCSMonitorSent>(connected, [this] { m_assertionDone.signal(); })
        .on<evTCSMonitorReceived>([this](evTCSMonitorReceived&) { handleMonitorRequest(); });
}

CTraceController::~CTraceController()
{
    if (SPDI::ISerialProtokollMGR::hasInstance())
    {
        SPDI::ISerialProtokollMGR* manager = SPDI::ISerialProtokollMGR::getInstance();
        if (m_monitorChannel != nullptr)
            manager->releaseProtocolChannel(m_monitorChannel);
        if (m_traceChannel != nullptr)
            manager->releaseProtocolChannel(m_traceChannel);
    }
    m_logController.reset();
    m_logToFileForOthers.store(nullptr);
    m_logToFile.reset();
    if (m_gone != nullptr)
        m_gone->signal();
}

bool CTraceController::endOnItsThread(OMOSEventFlag* gone)
{
    // Read on the controller's thread after the end, which the queue orders after this.
    m_gone = gone;
    setShouldDelete(true);
    if (!isBehaviorStarted())
    {
        terminate();
        return true;
    }
    // Behind the records queued so far, so that they reach the log.
    if (sendKept(new evTCSEnd()))
        return true;
    m_gone = nullptr;
    return false;
}

bool CTraceController::post(OMEvent* event, const char* what)
{
    // The controller's own steps and the callers blocked on an answer wait behind a full queue
    // (each caller has one at a time); only an ended controller refuses.
    if (sendKept(event))
        return true;
    traceWarning(what);
    return false;
}

void CTraceController::drain()
{
    m_drainDone.reset();
    if (post(new evTCSDrain(), "the trace controller refused a drain"))
        m_drainDone.wait(kWaitMs);
    m_drainDone.reset();
}

void CTraceController::logSnapshot(std::vector<CLogEntry*>& entries)
{
    m_snapshotDone.reset();
    if (post(new evTCSLogSnapshot(&entries), "the trace controller refused a log snapshot"))
        m_snapshotDone.wait();
    m_snapshotDone.reset();
}

void CTraceController::getLogToFileWriter(RcPtr<BTI::ITypedWriter>& out, const char* fileName)
{
    if (CLogToFileController* controller = m_logToFileForOthers.load())
        out = RcPtr<BTI::ITypedWriter>(new CLogToFileWriter(fileName, controller));
    else
        out = RcPtr<BTI::ITypedWriter>(new TCSI::CNullWriter);
}

void CTraceController::getLogWriter(RcPtr<BTI::ITypedWriter>& out)
{
    out = RcPtr<BTI::ITypedWriter>(new CLogWriter(m_logController.get()));
}

void CTraceController::getTraceWriter(RcPtr<BTI::ITypedWriter>& out)
{
    if (m_traceChannel == nullptr || m_inDisconnected.load() ||
        evTCSConnectionFailed::getPoolUsedCount() > 0)
        out = RcPtr<BTI::ITypedWriter>(new TCSI::CNullWriter);
    else
        m_traceChannel->getWriter(out);
}

bool CTraceController::isLogToFileEnabled()
{
    CLogToFileController* controller = m_logToFileForOthers.load();
    return controller != nullptr && controller->isEnabled();
}

bool CTraceController::isTraceActive()
{
    return !m_inDisconnected.load();
}

void CTraceController::assertionFailed(uint32_t threadId, const char* file, int line)
{
    bool idle = false;
    if (!m_reporting.compare_exchange_strong(idle, true))
        return;
    m_assertionDone.reset();
    if (send(new evTCSAssertionFailed(threadId, file, line)))
        m_assertionDone.wait(kWaitMs);
    m_reporting.store(false);
}

void CTraceController::waitForDisconnect()
{
    m_disconnected.wait(kWaitMs);
}

void CTraceController::onConnectionFailed()
{
    // A monitor link that keeps failing must not fill the queue.
    if (evTCSConnectionFailed::getPoolUsedCount() >= kMaxPendingFailures)
        return;
    [[maybe_unused]] const bool queued = send(new evTCSConnectionFailed());
}

void CTraceController::onMonitorReceived()
{
    // Requests are outside input: a monitor faster than the controller loses some, counted.
    if (!send(new evTCSMonitorReceived()))
        m_droppedRequests.noteDropped();
    else if (m_droppedRequests.getBurst() != 0)
        m_droppedRequests.noteQueued("trace controller");
}

void CTraceController::onMonitorSent()
{
    post(new evTCSMonitorSent(), "the trace controller refused a sent report");
}

void CTraceController::initLogToFile()
{
    if (m_logToFile)
        return;
    m_logToFile = std::make_unique<CLogToFileController>(getThread());
    m_logToFile->startBehavior();
    m_logToFileForOthers.store(m_logToFile.get());
}

void CTraceController::recordAssertion(const evTCSAssertionFailed& event)
{
    m_logController->logAssertion(event.threadId, event.file, event.line);
}

void CTraceController::sendAssertion(const evTCSAssertionFailed& event)
{
    recordAssertion(event);
    RcPtr<BTI::ITypedWriter> writer;
    m_monitorChannel->getWriter(writer);
    writer->write(static_cast<uint32_t>(eMsgAssertion))
        .write(event.threadId)
        .write(event.file)
        .write(static_cast<int32_t>(event.line));
    writer->flush();
}

void CTraceController::traceWarning(const std::string& text)
{
    TCSI::CTraceZone& zone = getPackageZone();
    if (!zone.isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    zone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
    writer->write(text);
}

void CTraceController::handleMonitorRequest()
{
    RcPtr<BTI::ITypedReader> reader;
    m_monitorChannel->getReader(reader);
    uint32_t code = 0;
    reader->read(code);
    if (!reader->isOk())
        code = eIdentify;

    RcPtr<BTI::ITypedWriter> writer;
    auto answer = [&](uint32_t message, auto&& content) {
        if (writer.isNull())
            m_monitorChannel->getWriter(writer);
        writer->write(message);
        content(*writer);
        writer->flush();
    };
    TCSI::CObservableRegistry* observables = TCSI::CObservableRegistry::findInstance();

    switch (code)
    {
    case eIdentify:
        answer(eMsgIdentity, [this](BTI::ITypedWriter& w) {
            w.write(m_version.toLongString());
            m_zoneControl.writeZones(w);
        });
        answer(eMsgThreads, [](BTI::ITypedWriter& w) {
            if (THM::CThreadMGR::hasInstance())
                THM::CThreadMGR::getInstance()->writeThreadNames(w);
        });
        [[fallthrough]];
    case eObservables:
        answer(eMsgObservables, [observables](BTI::ITypedWriter& w) {
            if (observables != nullptr)
                observables->writeObservables(w);
        });
        break;
    case eStates:
        answer(eMsgStates, [observables](BTI::ITypedWriter& w) {
            if (observables != nullptr)
                observables->writeReactives(w);
        });
        break;
    case eSetZoneLevel:
    {
        uint32_t zone = 0, level = 0;
        reader->read(zone).read(level);
        if (!reader->isOk())
        {
            traceWarning("monitor request 3 without its zone and level: ignored");
            break;
        }
        m_zoneControl.setLevel(zone, static_cast<int>(level));
        break;
    }
    case eSetAllLevels:
    {
        uint32_t level = 0;
        reader->read(level);
        if (!reader->isOk())
        {
            traceWarning("monitor request 4 without its level: ignored");
            break;
        }
        m_zoneControl.setAllLevels(static_cast<int>(level));
        break;
    }
    case eResetLevels:
        m_zoneControl.resetLevels();
        break;
    case eDisconnect:
        warnThreadConfiguration();
        m_disconnected.signal();
        break;
    case eFetchLog:
        sendLog();
        break;
    case eLiveObjects:
        answer(eMsgLiveObjects, [observables](BTI::ITypedWriter& w) {
            if (observables != nullptr)
                observables->writeLiveObjects(w);
        });
        break;
    default:
        traceWarning("monitor request " + std::to_string(code) + " is unknown: ignored");
        break;
    }
}

void CTraceController::warnThreadConfiguration()
{
    std::string text;
    if (!getPackageZone().isEnabled(TCSI::eWarning) || !THM::CThreadMGR::hasInstance() ||
        !THM::CThreadMGR::getInstance()->reportMissingConfiguration(text))
        return;
    RcPtr<BTI::ITypedWriter> inner;
    m_traceChannel->getWriter(inner);
    writeRecord(inner, TCSI::eWarning, TCSI::eDefault, {text});
}

void CTraceController::sendLog()
{
    RcPtr<BTI::ITypedWriter> inner;
    m_traceChannel->getWriter(inner);
    writeRecord(inner, TCSI::eInfo, TCSI::eMaster,
                {kStars + "\n", "*** Trace Log File" + std::string(36, ' ') + "***\n", kStars});
    m_logController->dump(*inner);
    inner->flush();
    writeRecord(inner, TCSI::eInfo, TCSI::eMaster,
                {kStars + "\n", "*** Trace Log End" + std::string(37, ' ') + "***\n", kStars});
}

void CMonitorCB::onConnectionFailed()
{
    m_controller->onConnectionFailed();
}

void CMonitorCB::onReceived()
{
    m_controller->onMonitorReceived();
}

void CMonitorCB::onSent()
{
    m_controller->onMonitorSent();
}

void CTraceCB::onConnectionFailed()
{
    m_controller->onConnectionFailed();
}

} // namespace TCS
