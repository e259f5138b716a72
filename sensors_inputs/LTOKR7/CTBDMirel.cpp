/*
 * Judges the bobbin by its increments alone, by way of two rings: a short one that sets the credit
 * and a long one that sets what a still stitch costs. detect() branches on the sign of the
 * increments, and a backward stitch leaves all state as it was. reset() clears only the stop
 * counter, so credit and averages carry over.
 */
#include "sensors_inputs/LTOKR7/CTBDMirel.h"

#include "serialisation/SERI/Declare.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace LTOKR7
{

CTBDMirel::CTBDMirel()
{
    m_long.push(0);
}

void CTBDMirel::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "AveragersOffset", m_averagersOffset);
    SERI::declare(context, "MaxBobbinStoppedStitches", m_maxBobbinStoppedStitches);
}

bool CTBDMirel::detect(int32_t increments, float /*deltaXMm*/, float /*deltaYMm*/,
                       bool /*needleBarDeclutched*/, bool /*ignore*/)
{
    // Hundredths, held within 32 bits.
    const int32_t v = static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(increments) * 100, std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max()));
    bool broken = false;
    if (v == 0)
    {
        // The newest entry's share is taken out of the average: with an average of 100, a last
        // entry of 300 and 30 entries, d is 100 - 10 = 90.
        const int32_t lastShare =
            static_cast<int32_t>(static_cast<uint32_t>(m_long.last()) / m_long.count());
        const int32_t d = wrappingDifference(m_avg, lastShare);
        if (m_acc <= d || m_avg == m_averagersOffset)
        {
            m_stop = wrappingSum(m_stop, 1);
            // A limit of 0 acts like 1, since the counter has already been raised.
            broken = static_cast<uint32_t>(m_stop) >= m_maxBobbinStoppedStitches;
        }
        else
        {
            // The 0 goes into the long ring only; the recent ring keeps the last moving stitches.
            m_long.push(0);
            m_avg = wrappingSum(m_long.average(), m_averagersOffset);
            m_acc = wrappingDifference(m_acc, m_avg);
        }
    }
    else if (v > 0)
    {
        m_long.push(v);
        m_recent.push(v);
        m_avg = wrappingSum(m_long.average(), m_averagersOffset);
        if (m_stop != 0)
        {
            // The counted still stitches are charged afterwards: average 100, 3 stops and a recent
            // sum of 800 leave a credit of 500; a recent sum of 250 would not cover the 300, so
            // the credit is just v.
            const int32_t t =
                static_cast<int32_t>(static_cast<uint32_t>(m_avg) * static_cast<uint32_t>(m_stop));
            m_acc = t < m_recent.sum() ? wrappingDifference(m_recent.sum(), t) : v;
            m_stop = 0;
        }
        else
        {
            m_acc = m_recent.sum();
        }
    }
    return broken;
}

} // namespace LTOKR7
