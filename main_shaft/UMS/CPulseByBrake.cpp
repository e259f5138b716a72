/*
 * Produces hammer pulses in software by switching a digital output from a periodic timer.
 * initialize has to find the output first; startPulse then resets the phase and tick decides at
 * each expiry whether the brake is on.
 */
#include "main_shaft/UMS/CPulseByBrake.h"

#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"

namespace UMS
{

bool CDrive::CHammerObserver::CPulseByBrake::initialize()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    m_brake = points != nullptr
                  ? IOPI::IDigitalOutput::castFrom(points->getIOPoint("doMainMotorBrake"))
                  : nullptr;
    return m_brake != nullptr;
}

void CDrive::CHammerObserver::CPulseByBrake::startPulse()
{
    // A start while the timer runs only restarts the phase; no second timer is made.
    m_counter = 0;
    if (!isTimerRunning() && !startPeriodicTimer(kTickMs))
        traceDrive(TCSI::eError, "UMS_CPulseByBrake: the pulse timer could not be started");
}

void CDrive::CHammerObserver::CPulseByBrake::stopPulse()
{
    // The timer stops before the brake is released, so no later tick applies it again.
    stopTimer();
    if (m_brake != nullptr)
        m_brake->write(0);
}

void CDrive::CHammerObserver::CPulseByBrake::tick()
{
    // With an interval of 100 and a weight of 60 the counter runs 10 to 90 and then 0: the brake
    // is off from 0 to 50 and on from 60 to 90, 4 ticks of 10.
    m_counter += kTickMs;
    if (m_counter >= static_cast<long>(m_intervalMs))
        m_counter = 0;
    if (m_brake != nullptr)
        m_brake->write(m_counter >= static_cast<long>(m_weightMs) ? 1 : 0);
}

void CDrive::CHammerObserver::CPulseByBrake::receive(const MSGI::CMsgTimer&)
{
    tick();
}

} // namespace UMS
