/*
 * Publishes the heap usage as one text value of the trace system. The object lists itself with the
 * observable registry when built and leaves it when destroyed; writeValue fetches the figures anew
 * at each call, so none are stored.
 */
#include "serialisation/EXM/CHeapObserver.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/TObservableValue.h"

#include <cstdio>

namespace EXM
{

namespace
{
TCSI::CTraceZone s_exmPackageZone("EXM", TCSI::eWarning);
}

CHeapObserver::CHeapObserver() : m_zoneId(s_exmPackageZone.getId())
{
    TCSI::CObservableRegistry::getInstance()->addObservable(this);
}

CHeapObserver::~CHeapObserver()
{
    // The registry may already be gone here, and then there is no entry to remove.
    if (TCSI::CObservableRegistry* registry = TCSI::CObservableRegistry::findInstance())
        registry->removeObservable(this);
}

std::string CHeapObserver::formatUsage(unsigned total, unsigned used)
{
    // Guards the division below against a zero total.
    if (total == 0)
        total = 1;
    char text[64];
    // The product needs 64 bits: used * 100 passes 32 bits from about 43 million bytes. With used
    // 1572864 and total 4194304 the text is "1536 / 4096 (37 %)", rounded down.
    std::snprintf(text, sizeof text, "%u / %u (%u %%)", used / 1024, total / 1024,
                  static_cast<unsigned>(static_cast<uint64_t>(used) * 100 / total));
    return text;
}

void CHeapObserver::writeValue(BTI::ITypedWriter& writer)
{
    unsigned total = 1;
    unsigned used = 0;
    if (OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::getInstance()->getHeapUsage(total, used);
    const std::string text = formatUsage(total, used);
    writer.write(m_zoneId)
        .write("HeapUsageKB")
        .write(static_cast<char>(TCSI::eObservableText))
        .write(text.c_str());
}

} // namespace EXM
