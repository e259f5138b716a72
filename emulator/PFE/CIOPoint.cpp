#include "emulator/PFE/CIOPoint.h"

#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CExpressionNamespace.h"

#include <cmath>
#include <limits>

namespace PFE
{

void CIOPoint::readPointAttributes(CExpression& owner)
{
    if (m_pointId.empty())
    {
        m_pointId = owner.getAttribute("PointId").getString();
    }
    m_description = owner.getAttribute("Description").getString();
}

void CIOPoint::registerPoint(CExpression& owner, IOPI::IIOPoint* point)
{
    if (CExpressionNamespace* nameSpace = owner.getNamespace())
    {
        nameSpace->registerPoint(m_pointId, point, owner);
    }
}

int32_t CIOPoint::toInteger(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

void CNumericIOPoint::readPointAttributes(CExpression& owner)
{
    CIOPoint::readPointAttributes(owner);
    m_rangeMin = owner.getAttribute("RangeMin").getUnsigned();
    m_rangeMax = owner.getAttribute("RangeMax").getUnsigned();
}

} // namespace PFE
