#include "scripts/CMDI/CCmdSendVariable.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdSendVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
}

void CCmdSendVariable::onInitialize()
{
    if (!m_sender)
        m_sender = std::make_unique<MSGI::CMsgValue::CMsgValueSender>();
}

void CCmdSendVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(m_name, value))
    {
        trace("VariableName: " + m_name + " not defined!", TCSI::eError);
        notifyFailed();
        return;
    }
    m_sender->send(m_name, value);
    notifySuccessful();
}

} // namespace CMDI
