#include "runtime/SYM/CBootLog.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace SYM
{

bool CBootLog::isEnabled()
{
    static const bool enabled = [] {
        const char* value = std::getenv("T52_BOOT_LOG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void CBootLog::write(const char* subject, const char* what)
{
    if (!isEnabled())
        return;
    std::string line = "boot: ";
    line += subject;
    line += ' ';
    line += what;
    line += '\n';
    // One write per line keeps lines of different threads whole; a short write to a closed or
    // full stderr is not worth reporting.
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

} // namespace SYM
