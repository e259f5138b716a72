/*
 * Runs the machine's clock as an offset in milliseconds from the host's local time, so setting it
 * leaves the host's clock alone. Reading adds the offset to the host's time and splits the sum
 * into calendar fields; setting stores the difference in memory and in the registry. The offset is
 * read from the registry when first needed and then cached. One mutex guards the host source and
 * the cached offset: public methods that use them take it, and the helpers ending in Locked rely
 * on that.
 */
#include "platform/win/WinLocalTime.h"

#include "platform/win/WinRegistry.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <utility>

namespace
{

const char* const kKeyPath = "Software\\Quallex\\Tav\\LocalTime";
const char* const kOffsetName = "Offset";
constexpr int64_t kMsPerDay = 86400000;

std::mutex s_mutex;
WinLocalTime::HostSource s_source;
bool s_offsetRead = false;
int64_t s_offsetMs = 0;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Division truncates toward zero, so the 399 makes negative years round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month, counted from March: March 0, April (153 + 2) / 5 = 31, May (306 + 2)
    // / 5 = 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01,
    // which therefore gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same eras and years from March.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The era's last day, 146096, becomes 145999
    // and stays in year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool isLeap(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(int64_t y, unsigned m)
{
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, as it indexes the table.
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

int64_t systemHostMs()
{
    const auto now = std::chrono::system_clock::now();
    const int64_t utcMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr)
        return utcMs;
    // The local calendar fields are counted as if they were UTC, so the result already includes
    // the time zone and daylight saving.
    const int64_t days =
        daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday));
    return days * kMsPerDay +
           ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * int64_t{1000} + utcMs % 1000;
}

// Called with the lock held.
int64_t hostMsLocked()
{
    // A host source runs under the lock, so it must not call the methods here that take it.
    return s_source ? s_source() : systemHostMs();
}

// The stored offset, read once; a missing or malformed value counts as none.
int64_t offsetLocked()
{
    if (s_offsetRead)
        return s_offsetMs;
    // Set before the registry is tried, so a missing value is not looked up again on each call.
    s_offsetRead = true;
    s_offsetMs = 0;
    WinRegistryKey key;
    if (key.open(kKeyPath) != WinRegistryResult::Ok)
        return 0;
    uint32_t type = REG_NONE;
    unsigned char bytes[8] = {};
    uint32_t size = sizeof bytes;
    if (key.queryValue(kOffsetName, type, bytes, size) != WinRegistryResult::Ok ||
        type != REG_BINARY || size != sizeof bytes)
        return 0;
    uint64_t value = 0;
    // The lowest byte is stored first, as set() writes it, so the loop starts at the highest:
    // -1000 is stored as 18 FC followed by six FF.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    s_offsetMs = static_cast<int64_t>(value);
    return s_offsetMs;
}

} // namespace

bool WinLocalTime::toMs(const WinSystemTime& time, int64_t& ms)
{
    // The month is checked before daysInMonth uses it. dayOfWeek is ignored, and a refused time
    // leaves ms untouched.
    if (time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > daysInMonth(time.year, time.month) || time.hour > 23 || time.minute > 59 ||
        time.second > 59 || time.milliseconds > 999)
        return false;
    ms = daysFromCivil(time.year, time.month, time.day) * kMsPerDay +
         ((time.hour * 60 + time.minute) * 60 + time.second) * int64_t{1000} + time.milliseconds;
    return true;
}

WinSystemTime WinLocalTime::fromMs(int64_t ms)
{
    int64_t days = ms / kMsPerDay;
    int64_t rest = ms % kMsPerDay;
    // A time before 1970 leaves a negative rest: -1 ms becomes day -1 with rest 86399999, which is
    // 1969-12-31 23:59:59.999.
    if (rest < 0)
    {
        rest += kMsPerDay;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days, year, month, day);
    WinSystemTime time;
    time.year = static_cast<uint16_t>(year);
    time.month = static_cast<uint16_t>(month);
    time.day = static_cast<uint16_t>(day);
    // 1970-01-01 was a Thursday.
    time.dayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7);
    time.hour = static_cast<uint16_t>(rest / 3600000);
    time.minute = static_cast<uint16_t>(rest / 60000 % 60);
    time.second = static_cast<uint16_t>(rest / 1000 % 60);
    time.milliseconds = static_cast<uint16_t>(rest % 1000);
    return time;
}

WinSystemTime WinLocalTime::get()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return fromMs(hostMsLocked() + offsetLocked());
}

bool WinLocalTime::set(const WinSystemTime& time)
{
    int64_t wanted = 0;
    if (!toMs(time, wanted))
        return false;
    std::lock_guard<std::mutex> lock(s_mutex);
    // Marks the offset as known, or the next read would replace it with the registry's.
    s_offsetRead = true;
    // With the host at 10:00 and 12:00 wanted on the same day, the offset is 7200000.
    s_offsetMs = wanted - hostMsLocked();
    unsigned char bytes[8];
    uint64_t value = static_cast<uint64_t>(s_offsetMs);
    for (unsigned char& byte : bytes)
    {
        byte = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
    WinRegistryKey key;
    // False here means only that the offset was not stored; the clock in memory is already set.
    return key.create(kKeyPath) == WinRegistryResult::Ok &&
           key.setValue(kOffsetName, REG_BINARY, bytes, sizeof bytes) == WinRegistryResult::Ok;
}

int64_t WinLocalTime::getOffsetMs()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return offsetLocked();
}

void WinLocalTime::setHostSource(HostSource source)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_source = std::move(source);
}

int64_t WinLocalTime::getHostMs()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return hostMsLocked();
}

void WinLocalTime::reset()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // Only the cache is dropped: the next use reads the registry again, and a host source stays in
    // place.
    s_offsetRead = false;
    s_offsetMs = 0;
}
