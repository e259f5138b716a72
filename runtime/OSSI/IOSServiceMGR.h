// The operating-system services: time stamps, atomic counters and lock-protected index rings.
// The machine software reaches them only through the free functions below, which call through
// a table of service functions installed by the constructor of the platform's service manager
// (OSSWin32::COSServiceMGR on this host). The start-up sequence creates that manager first and
// deletes it last; the table stays installed after it is gone. Every service may be called from
// any thread; using one before any manager was constructed is a broken invariant.
#pragma once

#include <cstdint>
#include <string>

namespace OSSI
{

// A reading of the monotonic high-resolution counter, in counter units.
using TimeStamp = int64_t;

// A time as seconds and microseconds (0 to 999,999).
struct TimeValue
{
    int32_t microseconds = 0;
    int32_t seconds = 0;
};

// Handlers that other components install; this platform stores them and never calls them.
using MemoryHandler = void (*)(unsigned total, unsigned used);
using AbortHandler = void (*)(int line, const char* file);
using AuxiliaryHandler = void (*)();

void getTimeStamp(TimeStamp& out);
// Microseconds from start to end, negative when end is earlier; truncated to 32 bits.
int32_t getTimeStampDifference(const TimeStamp& start, const TimeStamp& end);
// result = later - earlier; later must be strictly later.
void subtractTimes(const TimeValue& earlier, const TimeValue& later, TimeValue& result);
// The counter as seconds and microseconds since its origin.
void getTime(TimeValue& out);

// Index ring of `size` 16-bit slots: empty when both indices are equal, so it holds at most
// size - 1 entries. Push returns false when it made the ring overfill (write met read).
[[nodiscard]] bool freeListPush(uint16_t* ring, uint16_t& writeIndex, uint16_t& readIndex,
                                uint16_t value, uint16_t size);
// Returns 0xFFFF and changes nothing when the ring is empty.
uint16_t freeListPop(uint16_t* ring, uint16_t& readIndex, uint16_t& writeIndex, uint16_t size);

// Atomic 32-bit counters; return the new value.
int32_t interlockedIncrement32(int32_t& counter);
int32_t interlockedDecrement32(int32_t& counter);
// 16-bit counters under the one process-wide lock of the ring services; wrap in 16 bits and
// return the new value.
uint16_t interlockedIncrement(uint16_t& counter);
uint16_t interlockedDecrement(uint16_t& counter);

// Reads a 16-bit index or counter that the services change under their lock, without taking it
// (for statistics and checks that tolerate a slightly stale value).
uint16_t loadUnlocked(const uint16_t& value);

class IOSServiceMGR
{
public:
    // The platform's implementations of the services, in table order.
    struct CServices
    {
        void (*getTimeStamp)(TimeStamp&);
        int32_t (*getTimeStampDifference)(const TimeStamp&, const TimeStamp&);
        void (*subtractTimes)(const TimeValue&, const TimeValue&, TimeValue&);
        void (*getTime)(TimeValue&);
        bool (*freeListPush)(uint16_t*, uint16_t&, uint16_t&, uint16_t, uint16_t);
        uint16_t (*freeListPop)(uint16_t*, uint16_t&, uint16_t&, uint16_t);
        int32_t (*interlockedIncrement32)(int32_t&);
        int32_t (*interlockedDecrement32)(int32_t&);
        uint16_t (*interlockedIncrement)(uint16_t&);
        uint16_t (*interlockedDecrement)(uint16_t&);
    };

    // Installs the services into the process-wide table.
    explicit IOSServiceMGR(const CServices& services);
    virtual ~IOSServiceMGR();
    IOSServiceMGR(const IOSServiceMGR&) = delete;
    IOSServiceMGR& operator=(const IOSServiceMGR&) = delete;

    virtual const char* getName() const = 0;
    // Leaves the caller's values unchanged where the platform reports no heap figures.
    virtual void getHeapUsage(unsigned& total, unsigned& used);
    virtual void getOsVersionText(std::string& out) = 0;
    virtual void setAbortHandler(AbortHandler handler);
    virtual void setAuxiliaryHandler(AuxiliaryHandler handler);
    // Called by the thread manager whenever it gives a thread to an owner.
    virtual void registerThreadName(uint32_t threadId, const char* name) = 0;

    // Singleton: a null argument or a second registration is a broken invariant.
    static void setInstance(IOSServiceMGR* manager);
    static IOSServiceMGR* getInstance();
    static bool hasInstance();
    // Destroys the registered manager; nothing when none is registered.
    static void deleteInstance();

    static void setMemoryHandler(MemoryHandler handler);
    static MemoryHandler getMemoryHandler();
};

} // namespace OSSI
