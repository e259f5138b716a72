/*
 * Turns the fabric movement of a stitch with forward bobbin movement into a number of still
 * stitches that may follow it, then counts that number down. The accumulators gather movement
 * across declutched stitches and are cleared after each clutched one. reset() drops them but
 * leaves the credit standing.
 */
#include "sensors_inputs/LTOKR7/CTBDSorvint.h"

#include "sensors_inputs/LTOKR7/CAverager.h"
#include "serialisation/SERI/Declare.h"

#include <cmath>
#include <limits>

namespace LTOKR7
{

void CTBDSorvint::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Factor", m_factor);
    SERI::declare(context, "Exponent", m_exponent);
}

void CTBDSorvint::reset()
{
    m_accX = 0.0f;
    m_accY = 0.0f;
    m_accIncrements = 0;
}

bool CTBDSorvint::detect(int32_t increments, float deltaXMm, float deltaYMm,
                         bool needleBarDeclutched, bool /*ignore*/)
{
    // Movements add up with their signs, so +2 mm and then -2 mm over a declutched stitch come to
    // no distance.
    m_accX += deltaXMm;
    m_accY += deltaYMm;
    m_accIncrements = wrappingSum(m_accIncrements, increments);
    if (needleBarDeclutched)
        return false;
    bool broken = false;
    if (m_accIncrements > 0)
    {
        const double x = m_accX;
        const double y = m_accY;
        // The new credit replaces the old one. With Factor 2 and Exponent 1, a movement of 3 by 4
        // mm is 5 mm and grants 10: ten still stitches pass and the eleventh is a break.
        const double credit = m_factor * std::pow(std::sqrt(x * x + y * y), m_exponent);
        // Truncated toward zero; a credit beyond 32 bits is held at the limit, one that is no
        // number (0 × infinity) grants nothing.
        if (std::isnan(credit))
            m_cnt = 0;
        else if (credit >= 2147483647.0)
            m_cnt = std::numeric_limits<int32_t>::max();
        else if (credit <= -2147483648.0)
            m_cnt = std::numeric_limits<int32_t>::min();
        else
            m_cnt = static_cast<int32_t>(credit);
    }
    else if (m_cnt != 0)
    {
        m_cnt = wrappingDifference(m_cnt, 1);
    }
    else
    {
        // The credit stays 0, so every further still stitch reports a break again until the bobbin
        // moves forward.
        broken = true;
    }
    m_accX = 0.0f;
    m_accY = 0.0f;
    m_accIncrements = 0;
    return broken;
}

} // namespace LTOKR7
