// The table of service functions and the free functions that call through it. The table is
// written by a service manager's constructor on the main thread during start-up, before any
// other thread exists, and read by every thread afterwards.
#include "runtime/OSSI/IOSServiceMGR.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace OSSI
{

namespace
{
constexpr const char* kNoServiceManager =
    "operating-system service used before a service manager was created";
// Zero-initialised, so each entry is null until a manager is constructed; the assertions in the
// functions below test for that.
IOSServiceMGR::CServices s_osServices{};
IOSServiceMGR* s_osServiceInstance = nullptr;
std::atomic<MemoryHandler> s_osMemoryHandler{nullptr};
} // namespace

void getTimeStamp(TimeStamp& out)
{
    TCSI_ASSERT_TEXT(s_osServices.getTimeStamp != nullptr, kNoServiceManager);
    s_osServices.getTimeStamp(out);
}

// Since the result is a signed 32-bit count of microseconds, it can only represent spans up to
// about 35 minutes 47 seconds.
int32_t getTimeStampDifference(const TimeStamp& start, const TimeStamp& end)
{
    TCSI_ASSERT_TEXT(s_osServices.getTimeStampDifference != nullptr, kNoServiceManager);
    return s_osServices.getTimeStampDifference(start, end);
}

// The earlier time comes first: from 1 s 900,000 µs to 3 s 100,000 µs the result is 1 s 200,000
// µs.
void subtractTimes(const TimeValue& earlier, const TimeValue& later, TimeValue& result)
{
    TCSI_ASSERT_TEXT(s_osServices.subtractTimes != nullptr, kNoServiceManager);
    s_osServices.subtractTimes(earlier, later, result);
}

void getTime(TimeValue& out)
{
    TCSI_ASSERT_TEXT(s_osServices.getTime != nullptr, kNoServiceManager);
    s_osServices.getTime(out);
}

// Push takes the write index before the read index, while freeListPop takes them the other way
// round. Both are uint16_t references, so the compiler does not catch a swap.
bool freeListPush(uint16_t* ring, uint16_t& writeIndex, uint16_t& readIndex, uint16_t value,
                  uint16_t size)
{
    TCSI_ASSERT_TEXT(s_osServices.freeListPush != nullptr, kNoServiceManager);
    return s_osServices.freeListPush(ring, writeIndex, readIndex, value, size);
}

// An empty ring is reported as 0xFFFF, so a ring that stores that value as an entry cannot be told
// from an empty one.
uint16_t freeListPop(uint16_t* ring, uint16_t& readIndex, uint16_t& writeIndex, uint16_t size)
{
    TCSI_ASSERT_TEXT(s_osServices.freeListPop != nullptr, kNoServiceManager);
    return s_osServices.freeListPop(ring, readIndex, writeIndex, size);
}

int32_t interlockedIncrement32(int32_t& counter)
{
    TCSI_ASSERT_TEXT(s_osServices.interlockedIncrement32 != nullptr, kNoServiceManager);
    return s_osServices.interlockedIncrement32(counter);
}

int32_t interlockedDecrement32(int32_t& counter)
{
    TCSI_ASSERT_TEXT(s_osServices.interlockedDecrement32 != nullptr, kNoServiceManager);
    return s_osServices.interlockedDecrement32(counter);
}

// Wrapping means that 65,535 is followed by 0, and that interlockedDecrement takes 0 to 65,535.
uint16_t interlockedIncrement(uint16_t& counter)
{
    TCSI_ASSERT_TEXT(s_osServices.interlockedIncrement != nullptr, kNoServiceManager);
    return s_osServices.interlockedIncrement(counter);
}

uint16_t interlockedDecrement(uint16_t& counter)
{
    TCSI_ASSERT_TEXT(s_osServices.interlockedDecrement != nullptr, kNoServiceManager);
    return s_osServices.interlockedDecrement(counter);
}

// The cast only satisfies atomic_ref, which needs a non-const object here; nothing is written.
// Relaxed order makes the single value whole but orders no other memory, so the result must not be
// used to conclude that related data is ready.
uint16_t loadUnlocked(const uint16_t& value)
{
    // The services store these values atomically inside their lock, so this load is no race.
    return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(value)).load(std::memory_order_relaxed);
}

IOSServiceMGR::IOSServiceMGR(const CServices& services)
{
    // The whole table is copied, so the caller's structure need not outlive the constructor.
    // Constructing another manager replaces every entry, and a null entry is noticed only when its
    // service is called.
    s_osServices = services;
}

// Leaves the registration pointer alone, so a registered manager is to be destroyed through
// deleteInstance, which clears it.
IOSServiceMGR::~IOSServiceMGR() = default;

void IOSServiceMGR::getHeapUsage(unsigned&, unsigned&) {}

void IOSServiceMGR::setAbortHandler(AbortHandler) {}

void IOSServiceMGR::setAuxiliaryHandler(AuxiliaryHandler) {}

// Construction installs the services but does not register the manager; this call does. It also
// hands over ownership, since deleteInstance uses delete, so the manager must come from new.
void IOSServiceMGR::setInstance(IOSServiceMGR* manager)
{
    TCSI_ASSERT(manager != nullptr);
    TCSI_ASSERT(s_osServiceInstance == nullptr);
    s_osServiceInstance = manager;
}

IOSServiceMGR* IOSServiceMGR::getInstance()
{
    TCSI_ASSERT(s_osServiceInstance != nullptr);
    return s_osServiceInstance;
}

bool IOSServiceMGR::hasInstance()
{
    return s_osServiceInstance != nullptr;
}

void IOSServiceMGR::deleteInstance()
{
    IOSServiceMGR* manager = s_osServiceInstance;
    // Cleared before the delete, so while the manager's destructor runs hasInstance is already
    // false and getInstance asserts. Afterwards setInstance accepts a new manager.
    s_osServiceInstance = nullptr;
    delete manager;
}

void IOSServiceMGR::setMemoryHandler(MemoryHandler handler)
{
    s_osMemoryHandler.store(handler);
}

// Null until a handler has been set, so a caller must check before calling through it.
MemoryHandler IOSServiceMGR::getMemoryHandler()
{
    return s_osMemoryHandler.load();
}

} // namespace OSSI
