// The main shaft's speed sensor: converts the pulse period of "diUmsSpeed" into rpm, and for a
// zero period tells a creeping shaft (2 rpm) from a standing one (0) by its move detection, a
// statechart on the main shaft thread that samples the encoder position every 250 ms:
//
//     ROOT
//       idle    entry: time-out 250 ms; time-out: sample the position, re-enter idle
//
// getSpeed may be called from any thread: the move detection's verdict is atomic.
#pragma once

#include "main_shaft/UMS/ISpeedSensor.h"
#include "platform/oxf/OMReactive.h"

#include <atomic>
#include <string>

namespace IOPI
{
class IDigitalInput;
class ISpeedMeasuring;
} // namespace IOPI

namespace UMS
{

class CWindowEncoderManager;

class CSpeedSensorKR : public ISpeedSensor
{
public:
    class CMoveDetection : public OMReactive
    {
    public:
        static constexpr uint32_t kSamplePeriodMs = 250;

        // On the main shaft thread (the framework's main thread is a broken invariant).
        explicit CMoveDetection(OMThread* thread);
        // Takes the window encoder manager of its thread, reads the position and starts the
        // sampling.
        void start();
        // One sample: moved when the position changed since the last one.
        void sample();
        bool hasMoved() const { return m_moved.load(std::memory_order_relaxed); }

    private:
        std::atomic<bool> m_moved{false};
        long m_lastPosition = 0;
        CWindowEncoderManager* m_manager = nullptr;
    };

    // The move detection runs on thread, the main shaft thread.
    explicit CSpeedSensorKR(OMThread* thread);
    ~CSpeedSensorKR();

    // Binds "diActualSpeed" (when registered; another kind, or one that does not open and
    // activate, fails) and "diUmsSpeed" (required), then makes the move detection. False with
    // the reason in error.
    bool initialize(std::string& error);
    void initialize(SYMI::CStepTokenPtr token) override;
    bool resolveRelations() override { return true; }
    // Starts the move detection (after the window encoder manager is initialised).
    void start() override;

    long getSpeedFactorPercent() override { return 90; }
    long getSpeed() override;

    static long periodToRpm(long period);
    CMoveDetection* getMoveDetection() { return m_moveDetection; }

private:
    OMThread* m_thread;
    CMoveDetection* m_moveDetection = nullptr;
    IOPI::ISpeedMeasuring* m_speedInput = nullptr;
    IOPI::IDigitalInput* m_periodInput = nullptr;
};

} // namespace UMS
