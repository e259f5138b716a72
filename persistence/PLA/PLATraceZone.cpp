/*
 * Reports persistence faults on two paths: first to a hook of the serialisation layer or the
 * exception manager, which happens whatever the trace level, then to the "PLA" zone if it takes
 * errors. The reports share the zone, but only reportDataError() raises the run's counter.
 */
#include "persistence/PLA/PLATraceZone.h"

#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace PLA
{

namespace
{
TCSI::CTraceZone s_plaDataZone("PLA", TCSI::eWarning);
// Atomic because reports may come from several threads at once.
std::atomic<uint32_t> s_plaDataErrors{0};
} // namespace

void reportDataError(const std::string& file, uint32_t position, const char* what)
{
    s_plaDataErrors.fetch_add(1);
    char text[512];
    // Text beyond 511 characters is cut, as snprintf keeps the last byte for the terminator.
    std::snprintf(text, sizeof text, "data error in %s at byte %u: %s", file.c_str(),
                  static_cast<unsigned>(position), what);
    SERI::reportFormatError(static_cast<int>(position), text);
    if (s_plaDataZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_plaDataZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(std::string(text));
    }
}

void reportRefusedImport(const std::string& text)
{
    // A refused file has no faulty byte to point at, so -1 goes in as the position.
    SERI::reportFormatError(-1, text.c_str());
    if (s_plaDataZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_plaDataZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(text);
    }
}

void reportLostData(const std::string& text)
{
    EXMI::raiseException(new EXMI::CTAV_DataError(text.c_str(), EXMI::eSeverityError));
    if (s_plaDataZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_plaDataZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(text);
    }
}

void reportWriteError(const std::string& file, uint32_t position, int error)
{
    // The text is copied into a string at once, because a later strerror call may overwrite its
    // buffer.
    reportWriteError(file, position, std::string(std::strerror(error)));
}

void reportWriteError(const std::string& file, uint32_t position, const std::string& why)
{
    const std::string text = file + " cannot be written: " + why;
    SERI::reportReadWriteError(static_cast<int>(position), text.c_str());
    if (s_plaDataZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_plaDataZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(text);
    }
}

uint32_t getDataErrorCount()
{
    return s_plaDataErrors.load();
}

} // namespace PLA
