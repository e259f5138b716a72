// Measures the main shaft speed from the encoder position and the entries into the window
// "MMP_SpeedMeasuring" and hands each value of at most 5000 rpm to its callback.
//
// A periodic 200 ms message timer counts the interval: once the counted time has reached the
// interval, the next expiry measures (every fourth expiry, 800 ms, for the 500 ms interval). The
// distance turned since the last measurement is divided by the time that really passed between
// the two, taken from the framework's clock, so the value is the shaft's speed in rpm whatever
// the cadence. Made on the main shaft thread, whose window encoder manager it uses and where its
// timer and window notifications arrive.
#pragma once

#include "main_shaft/UMS/CWindowCB.h"
#include "runtime/MSGI/CMsgTimer.h"

#include <cstdint>

class OMThread;

namespace UMS
{

class ISpeedMeasureCB
{
public:
    virtual ~ISpeedMeasureCB() = default;
    virtual void onSpeedChanged(long /*unused*/) {}
    virtual void onSpeedMeasured(unsigned long rpm) = 0;
};

class CSpeedMeasuring : public CWindowCB, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr const char* kWindowName = "MMP_SpeedMeasuring";
    static constexpr long kTimerPeriodMs = 200;
    static constexpr unsigned long kMaxRpm = 5000;

    // On thread, whose window encoder manager must hold the window "MMP_SpeedMeasuring" (a
    // broken invariant otherwise). Subscribes to the window and starts the 200 ms timer.
    CSpeedMeasuring(unsigned long intervalMs, ISpeedMeasureCB* callback, OMThread* thread);
    ~CSpeedMeasuring() override;

    void onWindow(const std::string& name, bool inWindow, long direction,
                  unsigned long windowTimeUs, void* receiverList) override;
    // One expiry of the 200 ms timer.
    void receive(const MSGI::CMsgTimer& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

    // Measures over the time since the last measurement on the framework's clock.
    void measure();
    // Measures as if periodMs had passed since the last measurement (0 counts as 1 ms).
    void measureOver(unsigned long periodMs);

    unsigned long getLastSpeed() const { return m_lastSpeed; }
    long getEntryCounter() const { return m_entryCounter; }

private:
    long m_entryCounter = 0;
    long m_elapsed = 0;
    long m_lastDirection = 0;
    unsigned long m_encoderSize = 0;
    long m_sampleIndex = 1;
    unsigned long m_interval;
    unsigned long m_lastSpeed = 0;
    uint64_t m_timeStamps[2] = {0, 0};
    unsigned long m_lastPosition = 0;
    CManager2Encoder* m_window = nullptr;
    ISpeedMeasureCB* m_callback;
};

} // namespace UMS
