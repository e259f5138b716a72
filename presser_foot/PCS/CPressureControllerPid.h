// The controller the "Floating" and "Regulation" pressure controllers share: proportional,
// integral and derivative terms on the deviation (mm) with the output limited to
// DefActuatorLimit and a dead zone around 0. Deviations of the anti-wind-up level or more reset
// the integral; with an integration band, so do deviations of the band or less. The derivative
// needs a previous deviation and a time since it; lastDeviation 10000 stands for none.
#pragma once

#include "presser_foot/PCS/CBasePressureController.h"

#include <cstdint>

namespace PCS
{

class CPressureControllerPid : public CBasePressureController::CBaseStrategy
{
public:
    static constexpr float NO_DEVIATION = 10000.0f;

    struct CTerms
    {
        float pValue = 0.0f;
        float iValue = 0.0f;
        // Seconds.
        float dValue = 0.0f;
        float antiWindUpLevel = 0.0f;
        float deadZone = 0.0f;
        float limit = 0.0f;
        // Deviations within it do not integrate; only with banded.
        float integrationBand = 0.0f;
        bool banded = false;
    };

    void reset() override;

    float getIntegral() const { return m_integral; }
    float getLastDeviation() const { return m_lastDeviation; }

protected:
    float computeWith(const CTerms& terms, float deviation, int32_t elapsedUs);

private:
    float m_integral = 0.0f;
    float m_lastDeviation = NO_DEVIATION;
};

} // namespace PCS
