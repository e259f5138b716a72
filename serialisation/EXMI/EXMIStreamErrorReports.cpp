#include "serialisation/EXMI/EXMIStreamErrorReports.h"

#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <cstdio>

namespace EXMI
{

namespace
{

void exmiStreamErrorRaise(const char* kind, int position, const char* name)
{
    const std::string text =
        streamErrorText(kind, position, name, SERI::CStreamFileScope::current());
    if (IExmMGR* manager = IExmMGR::findInstance())
        manager->throwException(new CTAV_DataError(text.c_str(), eSeverityError));
    else
        std::fprintf(stderr, "%s\n", text.c_str());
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
