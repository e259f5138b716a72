// The upper shaft control as the sewing controller sees it: stops, speed limits, fading, the
// start lock and the condition sets. Every operation runs on the control's own thread (the
// thread it was created for), which is the caller's.
#pragma once

#include "upper_shaft/USCI/IUpperShaftControlCB.h"

#include <cstdint>
#include <string>

namespace USCI
{

class IUpperShaftControl
{
public:
    // The largest signed 32-bit value: no limit of the caller.
    static constexpr uint32_t NO_SPEED_LIMIT = 2147483647u;

    virtual ~IUpperShaftControl() = default;

    // The fading speed limit of startFading ends; the limit of setMaxSpeed applies again.
    virtual void cancelFading() = 0;
    // The main shaft drive may not start (LED 3 on, LED 4 off) / may start again.
    virtual void disableStart() = 0;
    virtual void enableStart() = 0;
    virtual void setStartedCallback(IUpperShaftControlCB* /*callback*/) {}
    virtual void setStoppedCallback(IUpperShaftControlCB* /*callback*/) {}
    virtual void removeStartedCallback(IUpperShaftControlCB* /*callback*/) {}
    virtual void removeStoppedCallback(IUpperShaftControlCB* /*callback*/) {}
    // A run ended by a soft stop continues.
    virtual void resumeSoftStop() = 0;
    // The machine runs no faster than speed (NO_SPEED_LIMIT: only the parameters limit it).
    virtual void setMaxSpeed(uint32_t speed) = 0;
    // The condition set that must hold while the machine runs / before a start.
    virtual void setRunningConditionSet(const std::string& /*name*/) {}
    virtual void setStartConditionSet(const std::string& /*name*/) {}
    // The speed is limited to the configured fading speed until cancelFading.
    virtual void startFading() = 0;
    // The running machine stops with the needle at the bottom, at the operator's needle stop
    // position, or at the top.
    virtual void stopAtNeedleBottom(bool softStop) = 0;
    virtual void stopAtNeedleStopPosition(bool softStop) = 0;
    virtual void stopAtNeedleTop(bool softStop) = 0;
};

} // namespace USCI
