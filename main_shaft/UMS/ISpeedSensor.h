// The main shaft's speed sensor: how fast the shaft turns, on demand. One implementation per
// process registers itself when constructed; a second one is a broken invariant. The owner
// deletes the implementation directly.
#pragma once

#include <cstdint>

namespace UMS
{

class ISpeedSensor
{
public:
    static ISpeedSensor* getInstance();

    // Share of the measured speed (percent) the stop decision uses.
    virtual long getSpeedFactorPercent() = 0;
    // Measured speed in rpm, 0 when standing.
    virtual long getSpeed() = 0;

protected:
    ISpeedSensor();
    ~ISpeedSensor();
};

} // namespace UMS
