/*
 * Stores one named number among the session's variables, creating the variable context on first
 * use; observers hear a change before success is reported.
 */
#include "scripts/CMDI/CCmdSetVariable.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdSetVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Value", m_value);
}

void CCmdSetVariable::doExecute()
{
    getSession()->getVariableContext(true)->setVariable(m_name, m_value);
    notifySuccessful();
}

} // namespace CMDI
