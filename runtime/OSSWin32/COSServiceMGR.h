// The operating-system services of this host. Time stamps come from the monotonic clock in
// nanoseconds (a counter of fixed frequency 1,000,000,000 per second); 32-bit counters use the
// processor's atomics; 16-bit counters and every index ring share one process-wide lock, so
// each such operation is atomic with respect to all others. The heap figures are the host's: its
// physical memory as the total and what of it is not free as used, in bytes as the 32-bit query
// carries them: a host with 4 GiB or more reports 4 GiB less one kilobyte, the largest whole
// number of kilobytes the query can carry, and the used figure scaled alike, so the share in use
// stays the host's. Any thread.
#pragma once

#include "runtime/OSSI/IOSServiceMGR.h"

namespace OSSWin32
{

class COSServiceMGR : public OSSI::IOSServiceMGR
{
public:
    // Counter units per second.
    static constexpr int64_t kFrequency = 1000000000;

    COSServiceMGR();
    ~COSServiceMGR() override;

    const char* getName() const override;
    void getHeapUsage(unsigned& total, unsigned& used) override;
    void getOsVersionText(std::string& out) override;
    void registerThreadName(uint32_t threadId, const char* name) override;

    // Creates and registers a service manager unless one is registered already; for test
    // programs and tools that do not run the start-up sequence. Main thread.
    static void installDefault();

    // Bytes brought into the query's range: at most the largest whole number of kilobytes an
    // unsigned 32-bit count of bytes holds.
    static unsigned clampBytes(uint64_t bytes);

    // The service functions themselves (public so that tests can drive them with chosen values).
    static void getTimeStamp(OSSI::TimeStamp& out);
    static int32_t getTimeStampDifference(const OSSI::TimeStamp& start, const OSSI::TimeStamp& end);
    static void subtractTimes(const OSSI::TimeValue& earlier, const OSSI::TimeValue& later,
                              OSSI::TimeValue& result);
    static void getTime(OSSI::TimeValue& out);
    static void timeFromStamp(OSSI::TimeStamp stamp, OSSI::TimeValue& out);
    static bool freeListPush(uint16_t* ring, uint16_t& writeIndex, uint16_t& readIndex,
                             uint16_t value, uint16_t size);
    static uint16_t freeListPop(uint16_t* ring, uint16_t& readIndex, uint16_t& writeIndex,
                                uint16_t size);
    static int32_t interlockedIncrement32(int32_t& counter);
    static int32_t interlockedDecrement32(int32_t& counter);
    static uint16_t interlockedIncrement(uint16_t& counter);
    static uint16_t interlockedDecrement(uint16_t& counter);
};

} // namespace OSSWin32
