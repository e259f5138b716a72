// The machine's local time: fields and milliseconds converted both ways (leap days, the day of
// the week), a set time that follows the host source and survives a restart of the store, fields
// out of range refused, and the host's own clock never touched.
#include "platform/win/WinLocalTime.h"
#include "platform/win/WinRegistry.h"
#include "platform/win/tests/WinTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace
{

// 2026-12-15 (a Tuesday) 07:29:55.000: 20802 days after 1970-01-01 (56 years of 365 days, 14
// leap days from 1972 to 2024, and the 348 days of 2026 before 15 December).
constexpr int64_t kBaseMs = 20802LL * 86400000 + ((7 * 60 + 29) * 60 + 55) * 1000LL;

class WinLocalTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_file = m_folder.root + "/config/registry";
        ::setenv("T52_REGISTRY", m_file.c_str(), 1);
        WinRegistry::reset();
        WinLocalTime::reset();
        WinLocalTime::setHostSource([this] { return kBaseMs + hostAdvanceMs; });
    }
    void TearDown() override
    {
        WinLocalTime::setHostSource({});
        WinLocalTime::reset();
        WinRegistry::reset();
        ::unsetenv("T52_REGISTRY");
    }

    static WinSystemTime at(int year, int month, int day, int hour, int minute, int second = 0)
    {
        WinSystemTime t;
        t.year = static_cast<uint16_t>(year);
        t.month = static_cast<uint16_t>(month);
        t.day = static_cast<uint16_t>(day);
        t.hour = static_cast<uint16_t>(hour);
        t.minute = static_cast<uint16_t>(minute);
        t.second = static_cast<uint16_t>(second);
        return t;
    }

    WinTestFolder m_folder;
    std::string m_file;
    int64_t hostAdvanceMs = 0;
};

TEST_F(WinLocalTimeTest, FieldsAndMillisecondsConvertBothWays)
{
    // Days since 1970-01-01 counted by hand: 2000-02-29 is day 11016 (30 years with 7 leap
    // days = 10957, then 31 + 28), a Tuesday; 1969-12-31 is day -1, a Wednesday.
    const struct
    {
        int64_t days;
        WinSystemTime time;
        uint16_t dayOfWeek;
    } cases[] = {{0, at(1970, 1, 1, 0, 0), 4},
                 {11016, at(2000, 2, 29, 0, 0), 2},
                 {-1, at(1969, 12, 31, 0, 0), 3},
                 {20802, at(2026, 12, 15, 0, 0), 2}};
    for (const auto& c : cases)
    {
        int64_t ms = 0;
        ASSERT_TRUE(WinLocalTime::toMs(c.time, ms)) << c.days;
        EXPECT_EQ(ms, c.days * 86400000) << c.days;
        const WinSystemTime back = WinLocalTime::fromMs(ms + 3723004);
        EXPECT_EQ(back.year, c.time.year);
        EXPECT_EQ(back.month, c.time.month);
        EXPECT_EQ(back.day, c.time.day);
        EXPECT_EQ(back.dayOfWeek, c.dayOfWeek) << c.days;
        EXPECT_EQ(back.hour, 1);
        EXPECT_EQ(back.minute, 2);
        EXPECT_EQ(back.second, 3);
        EXPECT_EQ(back.milliseconds, 4);
    }
}

TEST_F(WinLocalTimeTest, FieldsOutOfRangeAreRefusedAndChangeNothing)
{
    int64_t ms = 0;
    for (const WinSystemTime& bad :
         {at(2026, 0, 1, 0, 0), at(2026, 13, 1, 0, 0), at(2026, 4, 31, 0, 0), at(2025, 2, 29, 0, 0),
          at(2026, 1, 1, 24, 0), at(2026, 1, 1, 0, 60), at(2026, 1, 1, 0, 0, 60)})
    {
        EXPECT_FALSE(WinLocalTime::toMs(bad, ms));
        EXPECT_FALSE(WinLocalTime::set(bad));
    }
    EXPECT_EQ(WinLocalTime::getOffsetMs(), 0);
    EXPECT_EQ(WinLocalTime::get().minute, 29);
}

TEST_F(WinLocalTimeTest, ASetTimeFollowsTheHostAndSurvivesARestart)
{
    EXPECT_EQ(WinLocalTime::get().hour, 7);
    EXPECT_EQ(WinLocalTime::get().minute, 29);
    WinSystemTime wanted = WinLocalTime::get();
    wanted.hour = 23;
    wanted.minute = 59;
    ASSERT_TRUE(WinLocalTime::set(wanted));
    EXPECT_EQ(WinLocalTime::getOffsetMs(), (16 * 60 + 30) * 60000LL);
    hostAdvanceMs = 5000;
    WinSystemTime now = WinLocalTime::get();
    EXPECT_EQ(now.day, 16);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 0);

    // A restart: the store read anew from its file.
    WinRegistry::reset();
    WinLocalTime::reset();
    EXPECT_EQ(WinLocalTime::getOffsetMs(), (16 * 60 + 30) * 60000LL);
    EXPECT_EQ(WinLocalTime::get().hour, 0);

    // Another store (another user, a fresh machine): no offset.
    ::setenv("T52_REGISTRY", (m_folder.root + "/other").c_str(), 1);
    WinRegistry::reset();
    WinLocalTime::reset();
    EXPECT_EQ(WinLocalTime::getOffsetMs(), 0);
    EXPECT_EQ(WinLocalTime::get().hour, 7);
}

TEST_F(WinLocalTimeTest, SettingTheTimeLeavesTheHostClockAlone)
{
    WinLocalTime::setHostSource({});
    const auto hostBefore = std::chrono::system_clock::now();
    WinSystemTime wanted = WinLocalTime::get();
    wanted.year = static_cast<uint16_t>(wanted.year - 3);
    wanted.day = 1;
    ASSERT_TRUE(WinLocalTime::set(wanted));
    EXPECT_EQ(WinLocalTime::get().year, wanted.year);
    // The host's time is where it was (within the few milliseconds the test takes), and the
    // host source still reads it unchanged.
    const auto hostAfter = std::chrono::system_clock::now();
    EXPECT_GE(hostAfter, hostBefore);
    EXPECT_LT(hostAfter - hostBefore, std::chrono::minutes(1));
    EXPECT_EQ(WinLocalTime::fromMs(WinLocalTime::getHostMs()).year, wanted.year + 3);
}

TEST_F(WinLocalTimeTest, AStoreThatCannotBeWrittenIsReportedAndTheTimeStillHolds)
{
    ::setenv("T52_REGISTRY", "/proc/t52-no-such-folder/registry", 1);
    WinRegistry::reset();
    WinSystemTime wanted = WinLocalTime::get();
    wanted.hour = 9;
    EXPECT_FALSE(WinLocalTime::set(wanted));
    EXPECT_EQ(WinLocalTime::get().hour, 9);
}

} // namespace
