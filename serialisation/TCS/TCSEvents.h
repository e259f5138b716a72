// Events of the trace package. The two that carry data to the trace controller's thread
// (log data, log-to-file lines) come from the framework's memory, their size following their
// data; the trace controller's own events each come from a pool named after the class.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TCS
{

class CLogEntry;

// The monitor link sent the controller's message.
class evTCSMonitorSent : public OMEventOf<2001>
{
    CMEMORYPOOL_DECLARE(evTCSMonitorSent)
};

// The monitor link lost its monitor (or never found one).
class evTCSConnectionFailed : public OMEventOf<2002>
{
    CMEMORYPOOL_DECLARE(evTCSConnectionFailed)
};

// A request of the monitor arrived.
class evTCSMonitorReceived : public OMEventOf<2003>
{
    CMEMORYPOOL_DECLARE(evTCSMonitorReceived)
};

// A failed assertion of some thread, to be recorded (and reported to a monitor).
class evTCSAssertionFailed : public OMEventOf<2004>
{
    CMEMORYPOOL_DECLARE(evTCSAssertionFailed)

public:
    evTCSAssertionFailed(uint32_t threadId, const char* file, int line)
        : threadId(threadId), file(file != nullptr ? file : "?"), line(line)
    {
    }
    uint32_t threadId;
    const char* file;
    int line;
};

// Write the binary log's buffer to its file.
class evTCSDrain : public OMEventOf<2005>
{
    CMEMORYPOOL_DECLARE(evTCSDrain)
};

// Read both log files back into the caller's list.
class evTCSLogSnapshot : public OMEventOf<2007>
{
    CMEMORYPOOL_DECLARE(evTCSLogSnapshot)

public:
    explicit evTCSLogSnapshot(std::vector<CLogEntry*>* entries) : entries(entries) {}
    std::vector<CLogEntry*>* entries;
};

// Make the log-to-file output, when there is none yet.
class evTCSInitLogToFileController : public OMEventOf<2009>
{
    CMEMORYPOOL_DECLARE(evTCSInitLogToFileController)
};

// End the controller once what was queued before is done: it is deleted on its thread.
class evTCSEnd : public OMEventOf<2010>
{
    CMEMORYPOOL_DECLARE(evTCSEnd)
};

// The bytes of one or more complete trace records for the binary log.
struct evTCSLogData : OMEventOf<2006>
{
    explicit evTCSLogData(RcPtr<std::string> bytes) : data(std::move(bytes)) {}
    RcPtr<std::string> data;
};

// One text line for a log-to-file output file.
struct evTCSLogToFile : OMEventOf<2008>
{
    evTCSLogToFile(std::string name, std::string line)
        : fileName(std::move(name)), text(std::move(line))
    {
    }
    std::string fileName;
    std::string text;
};

} // namespace TCS
