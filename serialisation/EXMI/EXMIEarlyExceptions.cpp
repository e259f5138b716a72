#include "serialisation/EXMI/EXMIEarlyExceptions.h"

#include "runtime/SYM/CBootLog.h"
#include "serialisation/EXMI/CReportCoalescer.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <mutex>
#include <string>
#include <unistd.h>

namespace EXMI
{

namespace
{

// The kept exceptions, owned by the list without a reference (so that they can go at the end
// of the process, after the operating-system services that count references are gone).
struct SKeptExceptions
{
    std::mutex mutex;
    std::vector<IException*> exceptions;

    ~SKeptExceptions()
    {
        for (IException* exception : exceptions)
            delete exception;
    }
};

SKeptExceptions& keptExceptions()
{
    static SKeptExceptions kept;
    return kept;
}

} // namespace

void raiseException(IException* exception)
{
    if (CReportCoalescer* coalescer = CReportCoalescer::current())
    {
        coalescer->take(exception);
        return;
    }
    raiseUncoalesced(exception);
}

void raiseUncoalesced(IException* exception)
{
    TCSI_ASSERT_TEXT(exception != nullptr, "null exception raised");
    if (IExmMGR* manager = IExmMGR::findInstance())
    {
        manager->throwException(exception);
        return;
    }
    announceEarlyException(*exception);
    SKeptExceptions& kept = keptExceptions();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.exceptions.push_back(exception);
}

void announceEarlyException(const IException& exception)
{
    if (exception.getSeverity() == eSeverityInfo)
        return;
    const std::string what = "exception " + std::to_string(exception.getId()) + " severity " +
                             std::to_string(exception.getSeverity()) + ": " + exception.getText();
    const std::string line = "t52sim: " + what + "\n";
    // One write per line keeps the lines of several threads whole; an error output that is
    // gone is not worth reporting.
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    SYM::CBootLog::write("EXM", ("kept " + what).c_str());
}

std::vector<IException*> takeKeptExceptions()
{
    SKeptExceptions& kept = keptExceptions();
    std::lock_guard<std::mutex> lock(kept.mutex);
    std::vector<IException*> taken;
    taken.swap(kept.exceptions);
    return taken;
}

void forgetKeptExceptions()
{
    for (IException* exception : takeKeptExceptions())
        delete exception;
}

} // namespace EXMI
