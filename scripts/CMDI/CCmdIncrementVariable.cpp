#include "scripts/CMDI/CCmdIncrementVariable.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdIncrementVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Value", m_value);
}

void CCmdIncrementVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr)
    {
        trace("No Variable-Context available. Missing CCmdSetVariable", TCSI::eError);
        notifyFailed();
        return;
    }
    double value = 0.0;
    if (!variables->getVariable(m_name, value))
    {
        trace("Variable not found!", TCSI::eError);
        notifyFailed();
        return;
    }
    variables->setVariable(m_name, value + m_value);
    notifySuccessful();
}

} // namespace CMDI
