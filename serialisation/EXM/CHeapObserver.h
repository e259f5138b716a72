// The exception manager's observable of the heap usage: written as the text
// "used / total (percent %)" in kilobytes under the name "HeapUsageKB" of the trace zone "EXM".
// Registered with the observable registry for its lifetime; written on the reader's thread.
#pragma once

#include "serialisation/TCSI/IObservable.h"

#include <cstdint>
#include <string>

namespace EXM
{

class CHeapObserver : public TCSI::IObservable
{
public:
    CHeapObserver();
    ~CHeapObserver() override;
    CHeapObserver(const CHeapObserver&) = delete;
    CHeapObserver& operator=(const CHeapObserver&) = delete;

    void writeValue(BTI::ITypedWriter& writer) override;

    // The text for the figures the operating-system services report.
    static std::string formatUsage(unsigned total, unsigned used);

private:
    uint32_t m_zoneId;
};

} // namespace EXM
