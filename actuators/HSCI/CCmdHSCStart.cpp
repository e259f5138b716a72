/*
 * Translates Enable into a switch request and reports success once it is sent, without waiting for
 * the observer's answer.
 */
#include "actuators/HSCI/CCmdHSCStart.h"

#include "serialisation/SERI/Declare.h"

namespace HSCI
{

void CCmdHSCStart::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Enable", m_enable);
}

void CCmdHSCStart::doExecute()
{
    send(m_enable ? CMsgHSCGetHookPosition::ENABLE : CMsgHSCGetHookPosition::DISABLE);
    notifySuccessful();
}

} // namespace HSCI
