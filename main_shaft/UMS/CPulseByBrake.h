// Hammering with the main motor brake: every 10 ms a phase counter advances by 10 ms, wraps at
// IntervalMs, and the brake is applied while the counter is at or above WeightMs. Main shaft
// thread (its timer binds to the constructing thread).
#pragma once

#include "main_shaft/UMS/CHammerObserver.h"

namespace UMS
{

class CDrive::CHammerObserver::CPulseByBrake : public CDrive::CHammerObserver::IPulser,
                                               public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr const char* CLASS_NAME = "UMS_CPulseByBrake";
    static constexpr unsigned kTickMs = 10;

    const char* getName() const override { return CLASS_NAME; }
    // Looks up "doMainMotorBrake" (the drive opens it); false when missing.
    bool initialize() override;
    void startPulse() override;
    void stopPulse() override;

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;
    // One 10 ms step.
    void tick();
    long getCounter() const { return m_counter; }

private:
    long m_counter = 0;
    IOPI::IDigitalOutput* m_brake = nullptr;
};

} // namespace UMS
