// The assertion handler. The report goes to stderr first with one write, so that it is there
// even if the trace controller hangs or the process dies inside it; the controller's own
// operation is bounded (it waits for its log at most 2000 ms). The process then ends through
// abort: no return, no unwinding, no destructors, no exit handlers.
#include "serialisation/TCSI/assertionFailed.h"

#include "serialisation/TCSI/ITraceController.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace TCSI
{

namespace
{

uint32_t assertionFailedThreadId()
{
    return static_cast<uint32_t>(::syscall(SYS_gettid));
}

void assertionFailedWrite(const char* file, int line, const char* expression, uint32_t threadId)
{
    char text[1024];
    int length = 0;
    if (expression != nullptr)
        length = std::snprintf(text, sizeof text, "Assertion failed! (%s:%d) %s [thread %u]\n",
                               file ? file : "?", line, expression, threadId);
    else
        length = std::snprintf(text, sizeof text, "Assertion failed! (%s:%d) [thread %u]\n",
                               file ? file : "?", line, threadId);
    if (length <= 0)
        return;
    if (static_cast<size_t>(length) >= sizeof text)
    {
        length = sizeof text;
        text[sizeof text - 1] = '\n';
    }
    // A failed write is ignored: there is nowhere left to report it.
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, text, static_cast<size_t>(length));
}

[[noreturn]] void assertionFailedReportAndEnd(uint32_t threadId, const char* file, int line,
                                              const char* expression)
{
    assertionFailedWrite(file, line, expression, threadId);
    if (ITraceController* controller = ITraceController::getInstance())
        controller->assertionFailed(threadId, file, line);
    std::abort();
}

} // namespace

void assertionFailed(const char* file, int line)
{
    assertionFailedReportAndEnd(assertionFailedThreadId(), file, line, nullptr);
}

void assertionFailed(const char* file, int line, const char* expression)
{
    assertionFailedReportAndEnd(assertionFailedThreadId(), file, line, expression);
}

void assertionAbortHook(int line, const char* file)
{
    assertionFailedReportAndEnd(0xffff, file, line, "abort");
}

} // namespace TCSI
