// The trace controller's interface: the process-wide controller that owns the binary log and
// the monitor link. This system registers none; the registration exists so that the assertion
// handler reports through a controller whenever one is registered. setInstance/getInstance may
// be called from any thread; the controller operations block their caller while the
// controller's own thread works.
#pragma once

#include <cstdint>
#include <vector>

template <class T> class RcPtr;

namespace BTI
{
class ITypedWriter;
}

namespace TCS
{
class CLogEntry;
}

namespace TCSI
{

class ITraceController
{
public:
    virtual ~ITraceController() = default;

    // Flushes the binary log to its file; returns when done or after 2000 ms.
    virtual void drain() = 0;
    // Reads both log files back as readable entries; returns when done.
    virtual void logSnapshot(std::vector<TCS::CLogEntry*>& entries) = 0;
    virtual void getLogToFileWriter(RcPtr<BTI::ITypedWriter>& out, const char* fileName) = 0;
    virtual void getLogWriter(RcPtr<BTI::ITypedWriter>& out) = 0;
    virtual void getTraceWriter(RcPtr<BTI::ITypedWriter>& out) = 0;
    virtual bool isLogToFileEnabled() = 0;
    virtual bool isTraceActive() = 0;
    // Records a failed assertion of the given thread; returns when recorded or after 2000 ms.
    virtual void assertionFailed(uint32_t threadId, const char* file, int line) = 0;
    // Waits at most 2000 ms for the monitor link to settle.
    virtual void waitForDisconnect() = 0;

    // Registration of the process-wide controller; null unregisters. No check.
    static void setInstance(ITraceController* controller);
    static ITraceController* getInstance();
};

} // namespace TCSI
