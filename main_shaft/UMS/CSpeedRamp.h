// The drive's speed ramp: moves the speed reference from a start speed to a target in steps of
// a fixed number of rpm every 20 ms. Speeds below 100 rpm are not ramped: a ramp that starts or
// ends there starts at 100, and one that lies wholly below is written at once. A new start
// while a ramp runs takes over the running ramp. Main shaft thread; its events are triggered
// synchronously.
//
//     ROOT
//       init         toStartRamp: step; not reached --> accelerate (20 ms timer)
//       accelerate   toTimer: step; reached --> init     toStopRamp --> init
#pragma once

#include "main_shaft/UMS/CDrive.h"

namespace UMS
{

struct toStartRamp_CSpeedRamp_Event : OMEventOf<31000>
{
};
struct toStopRamp_CSpeedRamp_Event : OMEventOf<31001>
{
};
struct toTimer_CSpeedRamp_Event : OMEventOf<31002>
{
};

class CDrive::CSpeedRamp : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr long kLowestRampSpeed = 100;
    static constexpr unsigned kTickMs = 20;

    CSpeedRamp(CDrive* drive, OMThread* thread);
    ~CSpeedRamp() override;

    void start(long fromRpm, long toRpm, long stepRpm);
    void stop();

    // One step; true when the target is reached.
    bool step();

    long getCurrent() const { return m_current; }
    long getTarget() const { return m_target; }

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

private:
    void startTimer();

    long m_step = 0;
    long m_target = 0;
    long m_current = 0;
    long m_start = 0;
    CDrive* m_drive;
};

} // namespace UMS
