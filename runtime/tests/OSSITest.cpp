/*
 * Exercises the OSSI free functions and the COSServiceMGR that serves them: memory figures, time
 * stamps and their arithmetic, the index ring and the interlocked counters. The fixture installs
 * the default manager before each of its tests, because the free functions assert that one exists;
 * a single test stays outside the fixture to see that assertion. Broken preconditions are checked
 * with death tests, whose statement runs in a child process, so the abort leaves the manager of
 * the test process in place.
 */
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{

// One day in stamp units. The 24LL makes the product 64 bits wide: at 10^9 units a second a day is
// 8.64 * 10^13, far beyond 32 bits.
constexpr int64_t kOneDay = 24LL * 3600 * OSSWin32::COSServiceMGR::kFrequency;

} // namespace

class OSServices : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so installDefault() runs many times in one
    // process and has to accept a manager that is already there. setInstance() does not, as
    // SecondRegistrationIsFatal shows.
    OSServices()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        OSSWin32::COSServiceMGR::installDefault();
    }
};

TEST_F(OSServices, ManagerIsRegisteredAndNamed)
{
    OSSI::IOSServiceMGR* manager = OSSI::IOSServiceMGR::getInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_STREQ(manager->getName(), "???");
    std::string version;
    manager->getOsVersionText(version);
    // A backward search from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(version.rfind("Linux ", 0), 0u) << version;
}

// The host's memory as the kernel lists it, in bytes; 0 when it does not.
uint64_t hostMemoryBytes()
{
    std::ifstream in("/proc/meminfo");
    std::string name;
    uint64_t kilobytes = 0;
    // Ends at the end of the file, at once if the file did not open, or at a line whose second
    // field is no number.
    while (in >> name >> kilobytes)
    {
        if (name == "MemTotal:")
            return kilobytes * 1024u;
        // Drops the unit behind the number. Left in place, it would be read as the next name, and
        // the real name after it would fail to parse as a number and end the loop.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

TEST_F(OSServices, TheHeapFiguresAreTheHostsMemoryAndWhatOfItIsInUse)
{
    const uint64_t host = hostMemoryBytes();
    ASSERT_GT(host, 0u) << "no MemTotal in /proc/meminfo";
    // Start values that fail the checks below if getHeapUsage() writes nothing.
    unsigned total = 1;
    unsigned used = 0;
    OSSI::IOSServiceMGR::getInstance()->getHeapUsage(total, used);
    // The comparison is made in 64 bits, so a host with 8 GiB expects 4294966272 and not a wrapped
    // figure.
    EXPECT_EQ(total, std::min<uint64_t>(host, 4294966272u));
    EXPECT_GT(used, 0u);
    EXPECT_LE(used, total);
    // The share in use is the host's, within the host's changes between the two readings (the
    // kernel's free pages move all the time: 5 points of room).
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long freePages = ::sysconf(_SC_AVPHYS_PAGES);
    const double hostShare = 1.0 - static_cast<double>(freePages) / static_cast<double>(pages);
    // The ratio must hold on a clamped total too: with 16 GiB and a quarter in use, used has to
    // come out near 1073741568, a quarter of the clamped total, rather than 4 GiB.
    EXPECT_NEAR(static_cast<double>(used) / total, hostShare, 0.05);
    // The largest whole number of kilobytes in 32 bits is 4,194,303 KB.
    struct Case
    {
        uint64_t bytes;
        unsigned expected;
    };
    // Values up to the limit pass unrounded, so 1023 stays 1023. One byte above the limit is cut
    // back to it. 24 GiB is a multiple of 2^32 and would become 0 if it were merely truncated to
    // 32 bits.
    const Case cases[] = {{0, 0},
                          {1023, 1023},
                          {4294966272u, 4294966272u},
                          {4294966273u, 4294966272u},
                          {uint64_t{24} << 30, 4294966272u}};
    for (const Case& c : cases)
        EXPECT_EQ(OSSWin32::COSServiceMGR::clampBytes(c.bytes), c.expected) << c.bytes;
}

TEST_F(OSServices, SecondRegistrationIsFatal)
{
    EXPECT_DEATH(OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR()),
                 "Assertion failed!");
    // Null is refused as well, so it cannot be used to take the installed manager out.
    EXPECT_DEATH(OSSI::IOSServiceMGR::setInstance(nullptr), "Assertion failed!");
}

// Uses plain TEST because the fixture's constructor would install the very manager that has to be
// absent.
TEST(OSServicesWithoutManager, ServiceBeforeAnyManagerIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test runs in a fresh process, where only this test runs: no manager exists yet.
    EXPECT_DEATH(
        {
            OSSI::TimeStamp stamp = 0;
            OSSI::getTimeStamp(stamp);
        },
        "Assertion failed!.*used before a service manager was created");
}

TEST_F(OSServices, TimeStampDifferenceInMicroseconds)
{
    struct Case
    {
        int64_t start;
        int64_t end;
        int32_t microseconds;
    };
    // A stamp counts nanoseconds, so 1000 units make one microsecond and the remainder is cut off:
    // 1234567 gives 1234. A negative span keeps its sign. The result is 32 bits wide and can hold
    // about 35 minutes either way, however large the stamps themselves are.
    const Case cases[] = {
        {0, 0, 0},
        {1000, 1000, 0},
        {0, 1500000, 1500},
        {1500000, 0, -1500},
        {0, 999, 0},                                              // below one microsecond
        {kOneDay * 10, kOneDay * 10 + 2500000000LL, 2500000},     // ten days of uptime
        {kOneDay * 365 * 50, kOneDay * 365 * 50 + 1234567, 1234}, // far beyond 2^63 / 10^6
        {kOneDay * 10 + 999, kOneDay * 10 + 1999, 1},             // independent of the origin
        {INT64_MAX - 5000, INT64_MAX, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OSSI::getTimeStampDifference(c.start, c.end), c.microseconds)
            << c.start << " -> " << c.end;
}

TEST_F(OSServices, TimeStampsAdvanceMonotonically)
{
    OSSI::TimeStamp first = 0;
    OSSI::TimeStamp second = 0;
    OSSI::getTimeStamp(first);
    OSSI::getTimeStamp(second);
    // Zero is allowed, since both stamps may fall within the same microsecond.
    EXPECT_GE(OSSI::getTimeStampDifference(first, second), 0);
    OSSI::TimeValue now;
    OSSI::getTime(now);
    EXPECT_GE(now.microseconds, 0);
    EXPECT_LT(now.microseconds, 1000000);
}

TEST_F(OSServices, TimeFromStampSplitsSecondsAndMicroseconds)
{
    OSSI::TimeValue value;
    // The 3999999 ns past the last full second are cut to 3999 microseconds, not rounded up to
    // 4000.
    OSSWin32::COSServiceMGR::timeFromStamp(kOneDay * 20 + 3999999, value);
    EXPECT_EQ(value.seconds, 20 * 24 * 3600);
    EXPECT_EQ(value.microseconds, 3999);
}

TEST_F(OSServices, SubtractTimes)
{
    OSSI::TimeValue result;
    // The braces hold microseconds first, then seconds: from 10.9 s to 12.1 s is 1.2 s. The
    // microseconds of the end are the smaller ones, so a second has to be borrowed.
    OSSI::subtractTimes({900000, 10}, {100000, 12}, result);
    EXPECT_EQ(result.seconds, 1);
    EXPECT_EQ(result.microseconds, 200000);
    // Equal times are refused too: the end must be strictly later than the start.
    EXPECT_DEATH(OSSI::subtractTimes({5, 3}, {5, 3}, result), "to > from");
    EXPECT_DEATH(OSSI::subtractTimes({6, 3}, {5, 3}, result), "to > from");
}

TEST_F(OSServices, IndexRingWrapsAndOverfills)
{
    constexpr uint16_t size = 4;
    uint16_t ring[size] = {};
    uint16_t write = 0;
    uint16_t read = 0;

    // 0xFFFF reports an empty ring, so it cannot be told apart from a stored 0xFFFF. A failed pop
    // moves neither index.
    EXPECT_EQ(OSSI::freeListPop(ring, read, write, size), 0xFFFF);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(write, 0);

    // size - 1 pushes fit, the next one overfills.
    EXPECT_TRUE(OSSI::freeListPush(ring, write, read, 10, size));
    EXPECT_TRUE(OSSI::freeListPush(ring, write, read, 11, size));
    EXPECT_TRUE(OSSI::freeListPush(ring, write, read, 12, size));
    EXPECT_EQ(write, 3);

    // Pop and push around the end of the array several times: first in, first out.
    uint16_t expected = 10;
    uint16_t next = 13;
    // The ring holds three entries before each round, so the pop must come first to make room for
    // the push. Ten rounds take read from 0 to 2 and write from 3 to 1, each wrapping at 4 more
    // than once.
    for (int round = 0; round < 10; ++round)
    {
        EXPECT_EQ(OSSI::freeListPop(ring, read, write, size), expected++);
        EXPECT_TRUE(OSSI::freeListPush(ring, write, read, next++, size));
        EXPECT_LT(read, size);
        EXPECT_LT(write, size);
    }
    // With write at 1 and read at 2, one more push would make the indexes equal, which is how an
    // empty ring looks, so it is refused.
    EXPECT_FALSE(OSSI::freeListPush(ring, write, read, 99, size));
}

TEST_F(OSServices, IndexOutsideTheRingIsFatal)
{
    uint16_t ring[4] = {};
    // One past the last slot, the smallest index that is out of range for a ring of 4.
    uint16_t write = 4;
    uint16_t read = 0;
    EXPECT_DEATH((void)OSSI::freeListPush(ring, write, read, 1, 4), "index < size && index >= 0");
    uint16_t badRead = 7;
    // The valid 0 in read serves as the write index here, so badRead alone can trip the assertion.
    EXPECT_DEATH(OSSI::freeListPop(ring, badRead, read, 4), "index < size && index >= 0");
}

TEST_F(OSServices, SixteenBitCountersWrap)
{
    uint16_t counter = 0;
    // The calls return the new value, and 16-bit counters wrap without an error: 0 goes down to
    // 65535 and back up to 0.
    EXPECT_EQ(OSSI::interlockedDecrement(counter), 0xFFFF);
    EXPECT_EQ(OSSI::interlockedIncrement(counter), 0);
    int32_t counter32 = 0;
    EXPECT_EQ(OSSI::interlockedIncrement32(counter32), 1);
    EXPECT_EQ(OSSI::interlockedDecrement32(counter32), 0);
    EXPECT_EQ(OSSI::interlockedDecrement32(counter32), -1);
}

TEST_F(OSServices, CountersAreAtomicAcrossThreads)
{
    uint16_t counter16 = 0;
    int32_t counter32 = 0;
    std::vector<std::thread> threads;
    // Four threads of 5000 increments make 20000, which fits in 16 bits, so a lost update cannot
    // hide behind a wrap.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i)
            {
                OSSI::interlockedIncrement(counter16);
                OSSI::interlockedIncrement32(counter32);
            }
        });
    // The counters are read without interlocking below, which needs every writer to have finished.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter16, 20000);
    EXPECT_EQ(counter32, 20000);
}
