#include "emulator/PFE/CClonedIOPoint.h"

#include "emulator/PFE/CExpressionError.h"
#include "emulator/PFE/CExpressionNamespace.h"
#include "io/IOPI/IIOPointMGR.h"

namespace PFE
{

void CClonedIOPoint::resolveOperands()
{
    m_pointId = getAttribute("PointId").getString();
    m_cloneOf = getAttribute("CloneOf").getString();
    CExpression& source = findExpression(m_cloneOf);
    m_sourcePointId = source.getAttribute("PointId").getString();
}

void CClonedIOPoint::registerIOPoint()
{
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
    {
        IOPI::IIOPoint* point = registry->getIOPoint(m_sourcePointId);
        if (point == nullptr)
        {
            CExpressionError::raise(getQualifiedName(), "point \"" + m_sourcePointId + "\"",
                                    "of node " + m_cloneOf + " is not registered");
        }
        getNamespace()->registerPoint(m_pointId, point, *this);
    }
    CExpression::registerIOPoint();
}

} // namespace PFE
