// The main shaft's speed sensor: converts the pulse period of "diUmsSpeed" into rpm, and for a
// zero period tells a creeping shaft (2 rpm) from a standing one (0) by its move detection,
// which samples the encoder position every 250 ms.
#pragma once

#include "main_shaft/UMS/ISpeedSensor.h"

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
    class CMoveDetection
    {
    public:
        explicit CMoveDetection(CWindowEncoderManager* manager) : m_manager(manager) {}
        void start();
        // One sample (every 250 ms): moved when the position changed since the last one.
        void sample();
        bool hasMoved() const { return m_moved; }

    private:
        bool m_moved = false;
        long m_lastPosition = 0;
        CWindowEncoderManager* m_manager;
    };

    CSpeedSensorKR() = default;
    ~CSpeedSensorKR();

    // Binds "diActualSpeed" (when registered; another kind fails) and "diUmsSpeed" (required).
    bool initialize(std::string& error);
    void start(CWindowEncoderManager* manager);

    long getSpeedFactorPercent() override { return 90; }
    long getSpeed() override;

    static long periodToRpm(long period);
    CMoveDetection* getMoveDetection() { return m_moveDetection; }

private:
    CMoveDetection* m_moveDetection = nullptr;
    IOPI::ISpeedMeasuring* m_speedInput = nullptr;
    IOPI::IDigitalInput* m_periodInput = nullptr;
};

} // namespace UMS
