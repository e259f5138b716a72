// Measures the main shaft speed from the encoder position and the entries into the window
// "MMP_SpeedMeasuring", every interval, and hands each value of at most 5000 rpm to its
// callback. Runs on the main shaft thread; its owner calls onTimer every 200 ms.
#pragma once

#include "main_shaft/UMS/CWindowCB.h"

#include <cstdint>

namespace UMS
{

class ISpeedMeasureCB
{
public:
    virtual ~ISpeedMeasureCB() = default;
    virtual void onSpeedChanged(long /*unused*/) {}
    virtual void onSpeedMeasured(unsigned long rpm) = 0;
};

class CSpeedMeasuring : public CWindowCB
{
public:
    static constexpr const char* kWindowName = "MMP_SpeedMeasuring";
    static constexpr long kTimerPeriodMs = 200;
    static constexpr unsigned long kMaxRpm = 5000;

    // The manager must hold the window "MMP_SpeedMeasuring" (a broken invariant otherwise).
    CSpeedMeasuring(unsigned long intervalMs, ISpeedMeasureCB* callback,
                    CWindowEncoderManager* manager);
    ~CSpeedMeasuring() override;

    void onWindow(const std::string& name, bool inWindow, long direction,
                  unsigned long windowTimeUs, void* receiverList) override;
    // One expiry of the 200 ms timer.
    void onTimer();
    void measure();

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
