// The main shaft's speed sensor: how fast the shaft turns, on demand. One implementation per
// process registers itself when constructed; a second one is a broken invariant. The owner
// deletes the implementation directly.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace UMS
{

class ISpeedSensor
{
public:
    static ISpeedSensor* getInstance();

    // The initialise phase: binds the sensor's inputs, failing the step when it cannot.
    virtual void initialize(SYMI::CStepTokenPtr /*token*/) {}
    // The resolve phase.
    virtual bool resolveRelations() { return true; }
    // After initialisation, on the main shaft thread.
    virtual void start() {}

    // Share of the measured speed (percent) the stop decision uses.
    virtual long getSpeedFactorPercent() = 0;
    // Measured speed in rpm, 0 when standing.
    virtual long getSpeed() = 0;

protected:
    ISpeedSensor();
    ~ISpeedSensor();
};

} // namespace UMS
