/*
 * Pulses the brake output with two states that count timer ticks down. The timer belongs to the
 * enclosing Braking state, so it runs on across the changes between BrakeOn and BrakeOff and stops
 * when braking ends.
 */
#include "main_shaft/UMS/CBrakePWM.h"

#include "io/IOPI/IDigitalOutput.h"
#include "main_shaft/UMS/CBrakeObserver.h"

#include <algorithm>

namespace UMS
{

CDrive::CBrakePWM::CBrakePWM(OMThread* thread) : OMReactive(thread)
{
    setShouldDelete(false);
    OMLeafState& notBraking = root().leaf("NotBraking");
    OMOrState& braking = root().orState("Braking");
    OMLeafState& brakeOn = braking.leaf("BrakeOn");
    OMLeafState& brakeOff = braking.leaf("BrakeOff");

    notBraking.on<toStartBrake_CBrakePWM_Event>(braking);

    braking
        .onEntry([this] {
            if (!startPeriodicTimer(kTickMs))
                traceDrive(TCSI::eError, "UMS_CDrive: the brake PWM timer could not be started");
        })
        .onExit([this] { stopTimer(); })
        .on<toStopBrake_CBrakePWM_Event>(notBraking);

    brakeOn
        .onEntry([this] {
            writeBrake(true);
            // The tick that finds 0 makes the transition, so a count of 10 keeps the brake on for
            // 11 ticks, or 110 ms.
            m_counter = m_onTicks;
        })
        .onExit([this] { writeBrake(false); })
        .on<toTimer_CBrakePWM_Event>([this, &brakeOff] {
            if (m_observer != nullptr)
                m_observer->addBrakeTime(kTickMs);
            if (m_counter > 0)
                --m_counter;
            else
                transitionTo(brakeOff);
        });

    brakeOff.onEntry([this] { m_counter = kTicksPerCycle - m_onTicks; })
        .on<toTimer_CBrakePWM_Event>([this, &brakeOn] {
            if (m_counter > 0)
                --m_counter;
            else
                transitionTo(brakeOn);
        });
}

CDrive::CBrakePWM::~CBrakePWM()
{
    stopTimer();
    cancelEvents();
}

void CDrive::CBrakePWM::startBraking(long percent)
{
    // Set before the event, because entering BrakeOn reads it. Whole tens count: 55 percent gives
    // 5 ticks, and 130 is limited to 100 and gives 10.
    m_onTicks = std::clamp(percent, 0L, 100L) / 10;
    triggerEvent(new toStartBrake_CBrakePWM_Event);
}

void CDrive::CBrakePWM::stopBraking()
{
    triggerEvent(new toStopBrake_CBrakePWM_Event);
}

void CDrive::CBrakePWM::writeBrake(bool on)
{
    // Without an output the chart still runs and still reports brake time to the observer.
    if (m_brake != nullptr)
        m_brake->write(on ? 1 : 0);
}

void CDrive::CBrakePWM::receive(const MSGI::CMsgTimer&)
{
    triggerEvent(new toTimer_CBrakePWM_Event);
}

} // namespace UMS
