/*
 * Computes one controller step from the deviation, its integral and its change since the previous
 * step; reset drops that history.
 */
#include "presser_foot/PCS/CPressureControllerPid.h"

namespace PCS
{

void CPressureControllerPid::reset()
{
    m_integral = 0.0f;
    m_lastDeviation = NO_DEVIATION;
}

float CPressureControllerPid::computeWith(const CTerms& terms, float e, int32_t elapsedUs)
{
    const float dt = static_cast<float>(elapsedUs) * 0.000001f;
    const float level = terms.antiWindUpLevel;
    const bool integrates = terms.banded ? ((terms.integrationBand < e && e < level) ||
                                            (-level < e && e < -terms.integrationBand))
                                         : (-level < e && e < level);
    if (integrates)
        m_integral += dt * terms.iValue * e;
    else
        m_integral = 0.0f;
    // The test of elapsedUs keeps a dt of 0 out of the division. The first step after a reset has
    // no derivative, so it causes no jump.
    const float derivative = m_lastDeviation < NO_DEVIATION && elapsedUs > 0
                                 ? (e - m_lastDeviation) * (terms.dValue / dt)
                                 : 0.0f;
    // Stored only now, because the derivative needs the previous value.
    m_lastDeviation = e;
    float u = e * terms.pValue + m_integral + derivative;
    if (u > terms.limit)
        u = terms.limit;
    if (u < -terms.limit)
        u = -terms.limit;
    // Checked after all terms are summed, so the integral can lift a small deviation out of the
    // dead zone.
    if (-terms.deadZone < u && u < terms.deadZone)
        u = 0.0f;
    return u;
}

} // namespace PCS
