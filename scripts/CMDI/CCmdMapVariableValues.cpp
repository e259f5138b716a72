#include "scripts/CMDI/CCmdMapVariableValues.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

#include <typeinfo>

namespace CMDI
{

void CCmdMapVariableValues::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "MappingName", m_mappingName);
    SERI::declare(context, "Variable1", m_variable1);
    SERI::declare(context, "Variable2", m_variable2);
}

CCmdValueMapping::CValueMappingContext* CCmdMapVariableValues::findValueMappingContext()
{
    return static_cast<CCmdValueMapping::CValueMappingContext*>(
        getSession()->findContext(typeid(CCmdValueMapping::CValueMappingContext)));
}

void CCmdMapVariableValues::doExecute()
{
    if (m_mapping == nullptr)
    {
        if (CCmdValueMapping::CValueMappingContext* context = findValueMappingContext())
            m_mapping = context->findMapping(m_mappingName);
    }
    if (m_mapping == nullptr)
    {
        trace("MappingName: " + m_mappingName + " is not set!", TCSI::eError);
        notifyFailed();
        return;
    }
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(true);
    double input = 0.0;
    if (!variables->getVariable(m_variable1, input))
    {
        trace("Variable1: " + m_variable1 + " not found!", TCSI::eError);
        notifyFailed();
        return;
    }
    double output = 0.0;
    if (!m_mapping->mapValue(input, output))
    {
        trace("Could not map value!", TCSI::eError);
        notifyFailed();
        return;
    }
    variables->setVariable(m_variable2, output);
    notifySuccessful();
}

} // namespace CMDI
