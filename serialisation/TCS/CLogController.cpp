#include "serialisation/TCS/CLogController.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/oxf/OMThread.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/TCS/CLogDecoder.h"
#include "serialisation/TCS/CTraceZoneControl.h"
#include "serialisation/TCS/TCSEvents.h"
#include "serialisation/TCS/TCSRegistration.h"
#include "serialisation/TCSI/CTraceWriter.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>
#include <cstring>

namespace TCS
{

namespace
{

constexpr uint16_t kLogControllerTickTimeout = 1;

// One record of the package zone into target.
RcPtr<BTI::ITypedWriter> logControllerRecordSink(std::string& target)
{
    return RcPtr<BTI::ITypedWriter>(new SERI::CBinaryBufferWriter(&target));
}

uint32_t logControllerZoneId()
{
    static const uint32_t id = TCSI::CTraceZone::hashName("TCS");
    return id;
}

} // namespace

CLogController::CLogController(CTraceZoneControl* zoneControl, OMThread* thread)
    : OMReactive(thread), m_syncTextLength(CLogDecoder::kSyncTextLength),
      m_zoneControl(zoneControl), m_factory(FSAI::IAbstractFactory::getInstance()),
      m_dropped(getPackageZone(), "log records")
{
    TCSI_ASSERT(thread != nullptr);
    TCSI_ASSERT(zoneControl != nullptr);
    TCSI_ASSERT(m_factory != nullptr);

    OMOrState& working = root().orState("Working");
    OMLeafState& idle = working.leaf("Idle");
    OMLeafState& logging = working.leaf("Logging");

    working.onEntry([this] { openLog(); });
    idle.on<evTCSLogData>(logging, [this](evTCSLogData& event) { append(*event.data); });
    logging
        .timeout(kLogControllerTickTimeout, kTickMs,
                 [this, &logging] { transitionTo(logging, [this] { append(m_tickRecord); }); })
        .on<evTCSLogData>([this](evTCSLogData& event) { append(*event.data); });
}

CLogController::~CLogController()
{
    if (m_logFile && !m_logBuffer.empty())
        m_logFile->write(m_logBuffer.data(), static_cast<int>(m_logBuffer.size()));
    m_logFile.reset();
}

void CLogController::post(const RcPtr<std::string>& bytes)
{
    // A refused event is disposed of by the framework, and its data with it: a tracer faster
    // than the file loses records, counted, never the machine.
    if (!send(new evTCSLogData(bytes)))
    {
        m_dropped.noteDropped();
        return;
    }
    if (m_dropped.getBurst() != 0)
        m_dropped.noteQueued("binary log");
}

void CLogController::openLog()
{
    reopen();
    closeAndRotate();

    m_tickRecord.clear();
    {
        TCSI::CTraceWriter record(logControllerZoneId(), TCSI::eInfo, TCSI::eProcessing,
                                  logControllerRecordSink(m_tickRecord));
        record.write(kTickText);
    }
    TCSI::CTraceWriter sync(logControllerZoneId(), TCSI::eInfo, TCSI::eProcessing,
                            logControllerRecordSink(m_logBuffer));
    sync.write(std::string(CLogDecoder::kSyncText, static_cast<std::size_t>(m_syncTextLength)));
}

void CLogController::append(const std::string& bytes)
{
    m_logBuffer += bytes;
    if (m_logBuffer.size() >= kBatchSize)
        drain();
}

void CLogController::drain()
{
    if (!m_logBuffer.empty())
    {
        if (m_logFile)
            m_logFile->write(m_logBuffer.data(), static_cast<int>(m_logBuffer.size()));
        m_logBuffer.clear();
    }
    closeAndRotate();
}

void CLogController::closeAndRotate()
{
    // Writes go to the end, so the position is the file's size.
    const int size = m_logFile ? m_logFile->tell() : 0;
    m_logFile.reset();
    if (size >= kRotationSize)
    {
        m_factory->deleteFile(kBackupFileName);
        m_factory->moveFile(kLogFileName, kBackupFileName);
    }
    reopen();
}

void CLogController::reopen()
{
    m_logFile.reset(m_factory->openWriter(0, kLogFileName, false));
    if (m_logFile == nullptr || !m_logFile->isOk())
    {
        // A log that cannot be opened (a link in its place is not written through) leaves the
        // machine without one rather than ending it; said once, on the error output, since the
        // log itself cannot say it.
        m_logFile.reset();
        if (!m_saidNotOpened)
            std::fprintf(stderr,
                         "t52sim: the binary log %s cannot be opened: this run keeps none\n",
                         kLogFileName);
        m_saidNotOpened = true;
        return;
    }
    m_logFile->seek(0, 2);
}

void CLogController::logAssertion(uint32_t threadId, const char* file, int line)
{
    {
        TCSI::CTraceWriter record(logControllerZoneId(), threadId, TCSI::eFatalError,
                                  TCSI::eDefault, logControllerRecordSink(m_logBuffer));
        record.write("Assertion failed! (")
            .write(file)
            .write(":")
            .write(static_cast<int32_t>(line))
            .write(")");
    }
    drain();
}

void CLogController::readFile(const char* name, std::string& bytes)
{
    bytes.clear();
    std::unique_ptr<FSAI::IReader> reader(m_factory->openReader(0, name));
    if (!reader || !reader->isOk())
        return;
    reader->seek(0, 2);
    const int size = reader->tell();
    reader->seek(0, 0);
    if (size <= 0 || !reader->isOk())
        return;
    bytes.resize(static_cast<std::size_t>(size));
    const int got = reader->read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(got > 0 ? got : 0));
}

void CLogController::readEntries(std::vector<CLogEntry>& out)
{
    drain();
    m_logFile.reset();
    const CLogDecoder decoder(
        [this](std::string& name, uint32_t id) { m_zoneControl->getZoneName(name, id); },
        [](std::string& name, uint32_t id) {
            if (THM::CThreadMGR::hasInstance())
                THM::CThreadMGR::getInstance()->getThreadName(name, id);
            else
                name = "???";
        });
    std::string bytes;
    for (const char* name : {kBackupFileName, kLogFileName})
    {
        readFile(name, bytes);
        decoder.decode(bytes.data(), static_cast<int>(bytes.size()), out);
    }
    reopen();
}

void CLogController::dump(BTI::ITypedWriter& writer)
{
    drain();
    m_logFile.reset();
    char block[512];
    for (const char* name : {kBackupFileName, kLogFileName})
    {
        std::unique_ptr<FSAI::IReader> reader(m_factory->openReader(0, name));
        while (reader && reader->isOk())
        {
            const int got = reader->read(block, static_cast<int>(sizeof block));
            if (got <= 0)
                break;
            writer.writeBytes(block, got);
        }
    }
    reopen();
}

} // namespace TCS
