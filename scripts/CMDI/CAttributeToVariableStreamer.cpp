/*
 * Writes one attribute as a double into the session variable its alias names. writeSimpleAttribute
 * clears the last result and takes the alias, then the attribute calls back the write overload for
 * its type, and the numeric and bool overloads end in store.
 */
#include "scripts/CMDI/CAttributeToVariableStreamer.h"

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmd.h"
#include "serialisation/SERI/CSContext.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace CMDI
{

SERI::ISerContext& CAttributeToVariableStreamer::getContext()
{
    static SERI::CSContext context;
    return context;
}

void CAttributeToVariableStreamer::store(double value)
{
    CCmdSession::CVariableContext* variables = m_command->getSession()->getVariableContext(true);
    TCSI_ASSERT(variables != nullptr);
    variables->setVariable(m_variableName, value);
    m_ok = true;
}

void CAttributeToVariableStreamer::writeSimpleAttribute(SERI::ISimpleAttribute& attribute)
{
    // Cleared first so that an earlier attribute's result cannot pass for this one's; only store
    // sets it again.
    m_ok = false;
    m_errorText.clear();
    TCSI_ASSERT(m_command != nullptr && m_command->getSession() != nullptr);
    m_variableName = attribute.getAlias();
    if (m_variableName.empty())
    {
        m_errorText = std::string("Variable for Attribute: ") + attribute.getName() + " not found";
        return;
    }
    attribute.write(*this);
}

} // namespace CMDI
