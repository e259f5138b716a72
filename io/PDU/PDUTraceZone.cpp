/*
 * Counts each reported table, passes the text to the format error hook and writes it to the trace.
 * The first two happen whatever the zone's level is; only the trace line depends on it.
 */
#include "io/PDU/PDUTraceZone.h"

#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <atomic>

namespace PDU
{

namespace
{
TCSI::CTraceZone s_pduZone("PDU", TCSI::eWarning);
std::atomic<uint32_t> s_pduTableErrors{0};
} // namespace

void reportTableError(const std::string& table, uint16_t objectId, const std::string& what)
{
    s_pduTableErrors.fetch_add(1);
    const std::string text = table + " " + std::to_string(objectId) + " refused: " + what;
    SERI::reportFormatError(-1, text.c_str());
    if (s_pduZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_pduZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(text);
    }
}

uint32_t getTableErrorCount()
{
    return s_pduTableErrors.load();
}

} // namespace PDU
