/*
 * Writes a stepped speed reference to the drive. start fixes the figures of the ramp and triggers
 * the state machine, whose handlers call step; each timer message becomes an event that takes the
 * next step until step reports the target. The handlers run inside triggerEvent, so the figures
 * must be set before it.
 */
#include "main_shaft/UMS/CSpeedRamp.h"

#include <algorithm>
#include <string>

namespace UMS
{

CDrive::CSpeedRamp::CSpeedRamp(CDrive* drive, OMThread* thread) : OMReactive(thread), m_drive(drive)
{
    setShouldDelete(false);
    OMLeafState& init = root().leaf("init");
    OMLeafState& accelerate = root().leaf("accelerate");

    // The first step is taken at once, and the timer starts only if more are needed. From 100 to
    // 300 in steps of 50, 150 is written immediately and 200, 250 and 300 follow on the timer.
    init.on<toStartRamp_CSpeedRamp_Event>([this, &accelerate] {
        if (!step())
            transitionTo(accelerate, [this] { startTimer(); });
    });

    // A start while ramping has already replaced the ramp's figures: the ramp runs on.
    accelerate
        .on<toTimer_CSpeedRamp_Event>([this, &init] {
            if (step())
                transitionTo(init, [this] { stopTimer(); });
        })
        .on<toStopRamp_CSpeedRamp_Event>(init, [this] { stopTimer(); });
}

CDrive::CSpeedRamp::~CSpeedRamp()
{
    stopTimer();
    cancelEvents();
}

void CDrive::CSpeedRamp::start(long fromRpm, long toRpm, long stepRpm)
{
    if (toRpm >= kLowestRampSpeed || fromRpm >= kLowestRampSpeed)
    {
        // A start below 100 is raised to 100 and a target below 100 becomes 0: from 300 to 50 in
        // steps of 100 the ramp writes 200, 100, 0.
        m_start = std::max(fromRpm, kLowestRampSpeed);
        m_current = m_start;
        m_target = toRpm < kLowestRampSpeed ? 0 : toRpm;
        m_step = stepRpm;
        triggerEvent(new toStartRamp_CSpeedRamp_Event);
    }
    else
    {
        m_drive->writeSpeedOutput(static_cast<unsigned long>(std::max(toRpm, 0L)));
    }
}

void CDrive::CSpeedRamp::stop()
{
    triggerEvent(new toStopRamp_CSpeedRamp_Event);
}

bool CDrive::CSpeedRamp::step()
{
    // The direction comes from the start speed, which stays fixed during a ramp. Clamping to the
    // target makes the equality below come true: 100 to 230 in steps of 50 gives 150, 200, 230.
    // The step must be above 0, or a ramp between different speeds never ends.
    if (m_start >= m_target)
        m_current = m_target >= m_start ? m_target : std::max(m_current - m_step, m_target);
    else
        m_current = std::min(m_current + m_step, m_target);
    m_drive->writeSpeedOutput(static_cast<unsigned long>(std::max(m_current, 0L)));
    return m_current == m_target;
}

void CDrive::CSpeedRamp::startTimer()
{
    if (!startPeriodicTimer(kTickMs))
        traceDrive(TCSI::eError, "UMS_CDrive: the ramp timer could not be started");
}

void CDrive::CSpeedRamp::receive(const MSGI::CMsgTimer&)
{
    triggerEvent(new toTimer_CSpeedRamp_Event);
}

} // namespace UMS
