// The machine's local time: the host's local time plus an offset that the machine sets. Setting
// the time never touches the host clock (that would change the time of every program and needs
// rights the simulator does not have); it only moves the offset, which is kept in the registry
// store under "Software\Quallex\Tav\LocalTime", value "Offset" (REG_BINARY, 8 bytes, signed
// little-endian milliseconds), so a time once set survives a restart.
//
// Times are wall-clock fields without a zone: the offset is the difference of two wall-clock
// readings, so a change of the host's daylight-saving time moves the machine's time with it,
// as it moves the host's. The host time comes from a source that tests replace (for one that
// follows the framework's virtual clock). Any thread: one process-wide lock guards the offset
// and the source.
#pragma once

#include <cstdint>
#include <functional>

// The fields of a local time (as the machine software reads them): month 1 to 12, day of the
// week 0 (Sunday) to 6.
struct WinSystemTime
{
    uint16_t year = 1970;
    uint16_t month = 1;
    uint16_t dayOfWeek = 4;
    uint16_t day = 1;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

class WinLocalTime
{
public:
    // The host's wall-clock time as milliseconds since 1970-01-01 00:00:00 of its own zone.
    using HostSource = std::function<int64_t()>;

    // The machine's local time now.
    static WinSystemTime get();
    // Makes time the machine's local time from now on: the offset becomes its distance from the
    // host's time and is written to the registry store. Fields out of range (month 0, hour 24,
    // day 31 of a 30-day month ...) are refused with false and change nothing. A store that
    // cannot be written gives false too (the caller reports it); the offset then still holds
    // until the process ends.
    static bool set(const WinSystemTime& time);

    // The offset in use (0 when none was ever set).
    static int64_t getOffsetMs();

    // The host's time: the system clock in the host's zone, or the source a test installs
    // (an empty source restores the system clock).
    static void setHostSource(HostSource source);
    static int64_t getHostMs();

    // Forgets the offset read, so the next use reads the registry store again (tests switch
    // stores with it).
    static void reset();

    // Conversions between fields and milliseconds since 1970-01-01 00:00:00 (proleptic
    // Gregorian calendar, no zone). toMs is false for fields out of range.
    static bool toMs(const WinSystemTime& time, int64_t& ms);
    static WinSystemTime fromMs(int64_t ms);
};
