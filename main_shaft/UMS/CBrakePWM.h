// The drive's pulsed brake: while braking, the brake output is applied for on-ticks + 1 ticks
// of 10 ms and released for the rest of a cycle of ten; each applied tick counts 10 ms of brake
// time at the brake observer. Main shaft thread; its events are triggered synchronously.
//
//     ROOT
//       NotBraking        toStartBrake --> Braking
//       Braking           10 ms timer while in it      toStopBrake --> NotBraking
//         BrakeOn         brake 1; counts down the on-ticks, then --> BrakeOff
//         BrakeOff        counts down the off-ticks, then --> BrakeOn
#pragma once

#include "main_shaft/UMS/CDrive.h"

namespace UMS
{

struct toStartBrake_CBrakePWM_Event : OMEventOf<31000>
{
};
struct toStopBrake_CBrakePWM_Event : OMEventOf<31001>
{
};
struct toTimer_CBrakePWM_Event : OMEventOf<31002>
{
};

class CDrive::CBrakePWM : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr long kTicksPerCycle = 10;
    static constexpr unsigned kTickMs = 10;

    explicit CBrakePWM(OMThread* thread);
    ~CBrakePWM() override;

    // percent 0 to 100 of a cycle applied (the drive always brakes with 100).
    void startBraking(long percent);
    void stopBraking();
    void setBrakeOutput(IOPI::IDigitalOutput* output) { m_brake = output; }
    void setBrakeObserver(CBrakeObserver* observer) { m_observer = observer; }

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

private:
    void writeBrake(bool on);

    long m_onTicks = kTicksPerCycle;
    long m_counter = 0;
    IOPI::IDigitalOutput* m_brake = nullptr;
    CBrakeObserver* m_observer = nullptr;
};

} // namespace UMS
