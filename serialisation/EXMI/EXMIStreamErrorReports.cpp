#include "serialisation/EXMI/EXMIStreamErrorReports.h"

#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/EXMIFileFault.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/SERIStreamErrors.h"

namespace EXMI
{

namespace
{

void exmiStreamErrorRaise(const char* kind, int position, const char* name)
{
    const std::string text =
        streamErrorText(kind, position, name, SERI::CStreamFileScope::current());
    noteFileFault(text);
    raiseException(new CTAV_DataError(text.c_str(), eSeverityError));
}

void exmiFormatError(int position, const char* name)
{
    exmiStreamErrorRaise("format error", position, name);
}

void exmiReadWriteError(int position, const char* name)
{
    exmiStreamErrorRaise("read/write error", position, name);
}

} // namespace

std::string streamErrorText(const char* kind, int position, const char* name,
                            const std::string& file)
{
    std::string text = kind;
    if (!file.empty())
        text += " in '" + file + "'";
    if (position >= 0)
        text += " at byte " + std::to_string(position);
    if (name != nullptr && *name != '\0')
        text += std::string(": ") + name;
    return text;
}

void installStreamErrorReports()
{
    // A new start: what an earlier one kept and no manager took is not this start's.
    forgetKeptExceptions();
    forgetFileFault();
    // Once per process: a test may start the machine again after it has terminated, and the
    // reporters, which only reach whichever exception manager exists, stay valid across starts.
    static const bool installed = [] {
        SERI::setFormatErrorReporter(&exmiFormatError);
        SERI::setReadWriteErrorReporter(&exmiReadWriteError);
        return true;
    }();
    (void)installed;
}

} // namespace EXMI
