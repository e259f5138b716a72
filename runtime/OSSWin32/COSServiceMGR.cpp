// The services on Linux. The time-stamp difference subtracts the two stamps before scaling to
// microseconds, and scales whole seconds and the remainder separately, so no intermediate
// product overflows however long the machine has been up, and the result does not depend on
// where the counter started. Ring indices are stored atomically inside the lock so that
// statistics may read them without it (OSSI::loadUnlocked); 16-bit counters move by one atomic
// step each, without the lock.
#include "runtime/OSSWin32/COSServiceMGR.h"

#include "ExternalSource/PrecompiledHeader/CSpinLock.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>

namespace OSSWin32
{

namespace
{

// The critical section is held for a few instructions at a time (a pool's block taken or given
// back on every message).
using COSServiceCriticalSection = CSpinLock;

// One critical section for every ring of the process. Never destroyed: the service
// table outlives the service manager, and static destructors may still release counts.
COSServiceCriticalSection& osServiceCriticalSection()
{
    static COSServiceCriticalSection* section = new COSServiceCriticalSection;
    return *section;
}

void osServiceStore(uint16_t& target, uint16_t value)
{
    std::atomic_ref<uint16_t>(target).store(value, std::memory_order_relaxed);
}

uint16_t osServiceLoad(uint16_t& source)
{
    return std::atomic_ref<uint16_t>(source).load(std::memory_order_relaxed);
}

constexpr int64_t kMicrosecondsPerSecond = 1000000;

} // namespace

COSServiceMGR::COSServiceMGR()
    : IOSServiceMGR(
          CServices{&COSServiceMGR::getTimeStamp, &COSServiceMGR::getTimeStampDifference,
                    &COSServiceMGR::subtractTimes, &COSServiceMGR::getTime,
                    &COSServiceMGR::freeListPush, &COSServiceMGR::freeListPop,
                    &COSServiceMGR::interlockedIncrement32, &COSServiceMGR::interlockedDecrement32,
                    &COSServiceMGR::interlockedIncrement, &COSServiceMGR::interlockedDecrement})
{
    osServiceCriticalSection();
}

COSServiceMGR::~COSServiceMGR() = default;

const char* COSServiceMGR::getName() const
{
    return "???";
}

unsigned COSServiceMGR::clampBytes(uint64_t bytes)
{
    constexpr uint64_t largest = std::numeric_limits<uint32_t>::max() / 1024u * 1024u;
    return static_cast<unsigned>(bytes < largest ? bytes : largest);
}

void COSServiceMGR::getHeapUsage(unsigned& total, unsigned& used)
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long freePages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // A host that does not tell leaves the caller's values, as the query allows.
    if (pages <= 0 || freePages < 0 || pageSize <= 0)
        return;
    const uint64_t physical = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    const uint64_t free = static_cast<uint64_t>(freePages) * static_cast<uint64_t>(pageSize);
    const uint64_t inUse = free < physical ? physical - free : 0;
    total = clampBytes(physical);
    // A host larger than the query's range keeps the share in use: the used figure is scaled
    // with the total, in kilobytes (below 2^22 times 2^38 for any host under 256 TB).
    if (physical > total)
        used = static_cast<unsigned>(inUse / 1024u * (total / 1024u) / (physical / 1024u) * 1024u);
    else
        used = static_cast<unsigned>(inUse);
}

void COSServiceMGR::getOsVersionText(std::string& out)
{
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    struct utsname names
    {
    };
    if (::uname(&names) == 0)
        std::sscanf(names.release, "%u.%u.%u", &major, &minor, &build);
    char text[64];
    std::snprintf(text, sizeof text, "Linux %u.%02u Build %u", major, minor, build);
    out = text;
}

void COSServiceMGR::registerThreadName(uint32_t, const char*) {}

void COSServiceMGR::installDefault()
{
    if (!OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::setInstance(new COSServiceMGR());
}

void COSServiceMGR::getTimeStamp(OSSI::TimeStamp& out)
{
    struct timespec now
    {
    };
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    out = static_cast<int64_t>(now.tv_sec) * kFrequency + now.tv_nsec;
}

int32_t COSServiceMGR::getTimeStampDifference(const OSSI::TimeStamp& start,
                                              const OSSI::TimeStamp& end)
{
    // Unsigned subtraction cannot overflow; the difference of two readings of one counter fits.
    const int64_t difference =
        static_cast<int64_t>(static_cast<uint64_t>(end) - static_cast<uint64_t>(start));
    const int64_t microseconds = (difference / kFrequency) * kMicrosecondsPerSecond +
                                 (difference % kFrequency) * kMicrosecondsPerSecond / kFrequency;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(microseconds)));
}

void COSServiceMGR::subtractTimes(const OSSI::TimeValue& earlier, const OSSI::TimeValue& later,
                                  OSSI::TimeValue& result)
{
    const int64_t from =
        static_cast<int64_t>(earlier.seconds) * kMicrosecondsPerSecond + earlier.microseconds;
    const int64_t to =
        static_cast<int64_t>(later.seconds) * kMicrosecondsPerSecond + later.microseconds;
    TCSI_ASSERT(to > from);
    const int64_t difference = to - from;
    result.seconds = static_cast<int32_t>(difference / kMicrosecondsPerSecond);
    result.microseconds =
        static_cast<int32_t>(difference - int64_t{result.seconds} * kMicrosecondsPerSecond);
}

void COSServiceMGR::getTime(OSSI::TimeValue& out)
{
    OSSI::TimeStamp stamp = 0;
    getTimeStamp(stamp);
    timeFromStamp(stamp, out);
}

void COSServiceMGR::timeFromStamp(OSSI::TimeStamp stamp, OSSI::TimeValue& out)
{
    out.seconds = static_cast<int32_t>(static_cast<uint32_t>(stamp / kFrequency));
    out.microseconds =
        static_cast<int32_t>((stamp % kFrequency) * kMicrosecondsPerSecond / kFrequency);
}

bool COSServiceMGR::freeListPush(uint16_t* ring, uint16_t& writeIndex, uint16_t& readIndex,
                                 uint16_t value, uint16_t size)
{
    std::lock_guard<COSServiceCriticalSection> lock(osServiceCriticalSection());
    const uint16_t index = osServiceLoad(writeIndex);
    TCSI_ASSERT_TEXT(index < size, "index < size && index >= 0");
    ring[index] = value;
    const uint16_t next = static_cast<uint16_t>(index + 1 == size ? 0 : index + 1);
    osServiceStore(writeIndex, next);
    return next != osServiceLoad(readIndex);
}

uint16_t COSServiceMGR::freeListPop(uint16_t* ring, uint16_t& readIndex, uint16_t& writeIndex,
                                    uint16_t size)
{
    std::lock_guard<COSServiceCriticalSection> lock(osServiceCriticalSection());
    const uint16_t index = osServiceLoad(readIndex);
    TCSI_ASSERT_TEXT(index < size, "index < size && index >= 0");
    if (index == osServiceLoad(writeIndex))
        return 0xFFFF;
    const uint16_t value = ring[index];
    osServiceStore(readIndex, static_cast<uint16_t>(index + 1 == size ? 0 : index + 1));
    return value;
}

int32_t COSServiceMGR::interlockedIncrement32(int32_t& counter)
{
    const int32_t before =
        std::atomic_ref<int32_t>(counter).fetch_add(1, std::memory_order_acq_rel);
    return static_cast<int32_t>(static_cast<uint32_t>(before) + 1u);
}

int32_t COSServiceMGR::interlockedDecrement32(int32_t& counter)
{
    const int32_t before =
        std::atomic_ref<int32_t>(counter).fetch_sub(1, std::memory_order_acq_rel);
    return static_cast<int32_t>(static_cast<uint32_t>(before) - 1u);
}

// A counter is only ever changed by these two, so one atomic step each keeps it exact without
// the lock: every counted handle copy passes here, and the lock cost more than the copy.
uint16_t COSServiceMGR::interlockedIncrement(uint16_t& counter)
{
    const uint16_t before =
        std::atomic_ref<uint16_t>(counter).fetch_add(1, std::memory_order_acq_rel);
    return static_cast<uint16_t>(before + 1);
}

uint16_t COSServiceMGR::interlockedDecrement(uint16_t& counter)
{
    const uint16_t before =
        std::atomic_ref<uint16_t>(counter).fetch_sub(1, std::memory_order_acq_rel);
    return static_cast<uint16_t>(before - 1);
}

} // namespace OSSWin32
