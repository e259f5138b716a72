#include "io/IOPI/CCmdIOPRangesToVariables.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPRangesToVariables::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "VariableMinRange", m_variableMinRange);
    SERI::declare(context, "VariableMaxRange", m_variableMaxRange);
}

void CCmdIOPRangesToVariables::doPrepare()
{
    if (m_point == nullptr)
        m_point = lookUp<INumericIOPoint>(m_name);
}

void CCmdIOPRangesToVariables::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid numeric IOPoint " + m_name, TCSI::eError);
        return;
    }
    setVariable(m_variableMinRange,
                static_cast<double>(static_cast<int32_t>(m_point->getRangeMin())));
    setVariable(m_variableMaxRange,
                static_cast<double>(static_cast<int32_t>(m_point->getRangeMax())));
    notifySuccessful();
}

} // namespace IOPI
