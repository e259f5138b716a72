// The host's services with the time stamps of a test's own clock: `Now` writes the stamp, every
// other service is the host's. CVirtualTimeOSServiceMGR follows the framework's virtual clock,
// 10 ms a tick, so what measures time stamps counts the same time as the statecharts.
#pragma once

#include "platform/oxf/OXF.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <cstdint>
#include <string>

namespace OSSTest
{

template <void (*Now)(OSSI::TimeStamp&)> class TClockOSServiceMGR : public OSSI::IOSServiceMGR
{
public:
    TClockOSServiceMGR()
        : IOSServiceMGR(CServices{
              Now, &OSSWin32::COSServiceMGR::getTimeStampDifference,
              &OSSWin32::COSServiceMGR::subtractTimes, &OSSWin32::COSServiceMGR::getTime,
              &OSSWin32::COSServiceMGR::freeListPush, &OSSWin32::COSServiceMGR::freeListPop,
              &OSSWin32::COSServiceMGR::interlockedIncrement32,
              &OSSWin32::COSServiceMGR::interlockedDecrement32,
              &OSSWin32::COSServiceMGR::interlockedIncrement,
              &OSSWin32::COSServiceMGR::interlockedDecrement})
    {
    }
    const char* getName() const override { return "test clock"; }
    void getOsVersionText(std::string& out) override { out = "test"; }
    void registerThreadName(uint32_t, const char*) override {}
};

inline void virtualClockNow(OSSI::TimeStamp& out)
{
    out = 1000000000 + static_cast<int64_t>(OXF::getTicks()) * 10000000;
}

using CVirtualTimeOSServiceMGR = TClockOSServiceMGR<&virtualClockNow>;

} // namespace OSSTest
