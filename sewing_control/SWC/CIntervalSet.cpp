/*
 * Turns a flat list of numbers into alternating opening and closing borders and answers position
 * queries by scanning them in order. build fills the borders that contains and moveIntoRange walk;
 * moveIntoRange asks contains first and computes a target only for a position outside.
 * isValidRangeList judges the raw values and build does not call it, so that check has to come
 * before build.
 */
#include "sewing_control/SWC/CIntervalSet.h"

#include <cmath>

namespace SWC
{

void CIntervalSet::build(const std::vector<double>& values)
{
    m_borders.clear();
    m_borders.reserve(values.size());
    int delta = 1;
    for (double value : values)
    {
        m_borders.push_back({value, delta});
        delta = -delta;
    }
}

bool CIntervalSet::contains(double x) const
{
    int sum = 0;
    bool inside = false;
    for (const CBorder& border : m_borders)
    {
        if (border.position > x)
        {
            break;
        }
        sum += border.delta;
        if (sum >= 1 && !inside)
        {
            inside = true;
            if (border.position == x)
            {
                return true;
            }
        }
        else if (sum < 1 && inside)
        {
            inside = false;
            // Makes the closing end inclusive: with borders 10 and 20 the sum drops to 0 at 20,
            // yet x = 20 returns true here, while x = 21 ends outside.
            if (border.position == x)
            {
                return true;
            }
        }
    }
    return inside;
}

bool CIntervalSet::moveIntoRange(double& x, const double& margin) const
{
    if (m_borders.empty() || contains(x))
        return true;
    double lo = m_borders.front().position;
    double hi = lo;
    if (x < lo)
    {
        // Below the first range: that range is the one to land in.
        if (m_borders.size() > 1)
            hi = m_borders[1].position;
    }
    else
    {
        for (const CBorder& border : m_borders)
        {
            if (border.delta > 0)
            {
                // With ranges 0 to 10 and 20 to 30 and margin 1, x = 16 is 4 from 20 and 6 from 10
                // and becomes 21; x = 15 ties and becomes 9.
                if (x < border.position)
                {
                    // In the gap between the range that ended at hi and this one.
                    if ((border.position - x) < std::fabs(x - hi))
                        x = border.position + margin;
                    else
                        x = hi - margin;
                    return true;
                }
                lo = border.position;
            }
            else
            {
                hi = border.position;
            }
        }
    }
    // Here lo and hi bound the first or the last range. For 0 to 10 with margin 1, x = -3 becomes
    // 1 and x = 12 becomes 9; with margin 11 both become 5.
    if ((hi - lo) < margin)
        x = lo + (hi - lo) / 2.0;
    else if ((x - lo) < (hi - x))
        x = lo + margin;
    else
        x = hi - margin;
    return true;
}

bool CIntervalSet::isValidRangeList(const std::vector<double>& values)
{
    if (values.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < values.size(); ++i)
    {
        // NaN compares false with everything, so the order test below would let it through.
        if (!std::isfinite(values[i]))
            return false;
        if (i > 0 && values[i] < values[i - 1])
            return false;
    }
    return true;
}

} // namespace SWC
