// The binary log: collects trace records from any thread and appends them to "logData.log" in
// the current folder, on the trace controller's thread.
//
// Records arrive as evTCSLogData events (post, from any thread) and wait in a buffer that is
// written when it reaches 1024 bytes, on a drain, on an assertion and before reading back.
// After every write the file is closed and reopened, which puts the data on disk; a file that
// has reached 65536 bytes is then moved to "logData.bak" (replacing the previous one) and a new
// empty log begins. Every run opens with a sync record, which lets a reader resynchronise after
// a record torn by an abrupt end of the process, and from the first log data on a tick record
// follows every five minutes. A log that cannot be opened (a symbolic link in its place is
// refused) is said once on the error output and the run keeps no log. The statechart: Working
// (opens the log) holding Idle and Logging; Logging carries the five-minute timeout and is never
// left. Everything but post runs on the controller's thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "persistence/FSAI/IWriter.h"
#include "platform/oxf/OMReactive.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCS/CLogEntry.h"
#include "serialisation/TCSI/CDropCounter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace FSAI
{
class IAbstractFactory;
}

namespace TCS
{

class CTraceZoneControl;

class CLogController : public OMReactive
{
public:
    static constexpr const char* kLogFileName = "logData.log";
    static constexpr const char* kBackupFileName = "logData.bak";
    // The buffer is written to the file when it holds at least this many bytes.
    static constexpr std::size_t kBatchSize = 1024;
    // A log file of at least this size is rotated at the next write.
    static constexpr int kRotationSize = 65536;
    static constexpr uint32_t kTickMs = 300000;
    static constexpr const char* kTickText = "tick(5min)";

    // A null zone control or thread, or no file access factory, is a broken invariant.
    CLogController(CTraceZoneControl* zoneControl, OMThread* thread);
    // Writes what is left in the buffer and closes the file.
    ~CLogController() override;

    // Any thread: hands complete records to the controller's thread; when its queue refuses
    // them they are dropped, counted, and the burst said once in the log.
    void post(const RcPtr<std::string>& bytes);
    // Records the full queue made the controller drop.
    uint64_t getDroppedCount() const { return m_dropped.getTotal(); }

    // Adds records to the buffer; writes it once it holds kBatchSize bytes.
    void append(const std::string& bytes);
    // Writes the buffer, closes the file, rotates it when due and reopens it.
    void drain();
    // Records a failed assertion of the given thread and puts it on disk at once.
    void logAssertion(uint32_t threadId, const char* file, int line);
    // Appends the entries of "logData.bak", then of "logData.log".
    void readEntries(std::vector<CLogEntry>& out);
    // Copies the raw bytes of both files, oldest first, as byte arrays of up to 512 bytes.
    void dump(BTI::ITypedWriter& writer);

private:
    void openLog();
    void closeAndRotate();
    void reopen();
    void readFile(const char* name, std::string& bytes);

    std::string m_logBuffer;
    const int m_syncTextLength;
    std::string m_tickRecord;
    CTraceZoneControl* m_zoneControl;
    FSAI::IAbstractFactory* m_factory;
    std::unique_ptr<FSAI::IWriter> m_logFile;
    bool m_saidNotOpened = false;
    TCSI::CDropCounter m_dropped;
};

} // namespace TCS
