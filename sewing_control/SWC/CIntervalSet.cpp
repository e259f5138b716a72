#include "sewing_control/SWC/CIntervalSet.h"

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
            if (border.position == x)
            {
                return true;
            }
        }
    }
    return inside;
}

} // namespace SWC
