// What the foot control's companions tell it, always on the foot control's thread: the pedal's
// newest reading, the connection, the calibrated slider and the buttons' virtual functions.
// The foot control statechart implements it; the companions know it only through this, so each
// can be tried on its own against a recording stand-in.
#pragma once

#include <cstdint>

namespace MSSQD5
{

class IManualSpeedSensorInputs
{
public:
    virtual ~IManualSpeedSensorInputs() = default;

    // The pedal's newest reading: value and class (-1 undefined, 0 inactive, 2 kickback,
    // 3 forward).
    virtual void setFootControlState(uint32_t value, int32_t footControlClass) = 0;
    virtual void setFootControlConnected(bool connected) = 0;
    // The calibrated slider value, when it moved by more than the discriminator.
    virtual void setSliderValue(uint32_t value) = 0;
    // A button's virtual function: 30/31 kickback pressed/released, 32/33 start/stop.
    virtual void onVirtualFunction(int32_t functionCode) = 0;
};

} // namespace MSSQD5
