// The host's clock standing still at one minute for as long as it lives: the machine's clock
// shows the same time on every run (pictures of its screens stay comparable). A fixture holds
// it as a member, so the time stands before the machine boots and the host clock is back after
// the machine has gone.
#pragma once

#include "platform/win/WinLocalTime.h"

#include <cstdint>
#include <stdexcept>

class WinFixedHostTime
{
public:
    WinFixedHostTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute)
    {
        WinSystemTime at;
        at.year = year;
        at.month = month;
        at.day = day;
        at.hour = hour;
        at.minute = minute;
        int64_t ms = 0;
        if (!WinLocalTime::toMs(at, ms))
            throw std::invalid_argument("WinFixedHostTime: no such time");
        WinLocalTime::setHostSource([ms] { return ms; });
        WinLocalTime::reset();
    }
    ~WinFixedHostTime()
    {
        WinLocalTime::setHostSource({});
        WinLocalTime::reset();
    }
    WinFixedHostTime(const WinFixedHostTime&) = delete;
    WinFixedHostTime& operator=(const WinFixedHostTime&) = delete;
};
