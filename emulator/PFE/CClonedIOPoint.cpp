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
    // A name that no node of the graph has may be a point registered before the emulator (the
    // host channel): it is looked up when the clones register.
    CExpressionNamespace* space = getNamespace();
    m_clonesNode = space == nullptr || space->findNode(m_cloneOf) != nullptr;
    if (!m_clonesNode)
    {
        m_sourcePointId = m_cloneOf;
        return;
    }
    CExpression& source = findExpression(m_cloneOf);
    m_sourcePointId = source.getAttribute("PointId").getString();
}

void CClonedIOPoint::registerIOPoint()
{
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
    {
        IOPI::IIOPoint* point = registry->getIOPoint(m_sourcePointId);
        if (point == nullptr && m_clonesNode)
        {
            CExpressionError::raise(getQualifiedName(), "point \"" + m_sourcePointId + "\"",
                                    "of node " + m_cloneOf + " is not registered");
        }
        if (point == nullptr)
        {
            CExpressionError::raise(getQualifiedName(), "CloneOf \"" + m_cloneOf + "\"",
                                    "names no node of the graph and no registered point");
        }
        getNamespace()->registerPoint(m_pointId, point, *this);
    }
    CExpression::registerIOPoint();
}

} // namespace PFE
