// The foot control: the pedal, its connection, the start/stop slider, the start/stop and
// kickback buttons, turned into start, speed and stop demands for the upper shaft control.
//
// Its companions, nested here and each in its own files, read the inputs and call the four
// operations below on the foot control's thread:
//   CFootControlSensorObserver   the pedal: class and value of each reading (presses held back
//                                until the upper shaft security is active)
//   CFootControlConnectObserver  whether a foot control is plugged in
//   CStartStopSensorObserver     the calibrated slider position
//   CVFMObserver                 a button's pair of virtual functions (the "on" held back until
//                                the security is active)
//   CChangeNeedleStopPosition    a long press of the kickback button: one toggle request
#pragma once

#include <cstdint>

namespace MSSQD5
{

class CManualSpeedSensor
{
public:
    class CFootControlSensorObserver;
    class CFootControlConnectObserver;
    class CStartStopSensorObserver;
    class CVFMObserver;
    class CChangeNeedleStopPosition;

    virtual ~CManualSpeedSensor() = default;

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
