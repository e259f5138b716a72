#include "scripts/CMDI/CCmdTrace.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdTrace::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Level", m_level);
    SERI::declare(context, "Text", m_text);
}

int CCmdTrace::levelFromName(const std::string& name)
{
    if (name == "Warning")
        return TCSI::eWarning;
    if (name == "Error")
        return TCSI::eError;
    return TCSI::eInfo;
}

void CCmdTrace::onInitialize()
{
    if (!m_outputSender)
        m_outputSender = std::make_unique<CMsgCMDOutput::CMsgCMDOutputSender>();
}

void CCmdTrace::doExecute()
{
    trace(m_text, levelFromName(m_level));
    m_outputSender->send(getSession()->getId(), m_text);
    notifySuccessful();
}

} // namespace CMDI
