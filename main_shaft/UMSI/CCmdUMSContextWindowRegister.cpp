/*
 * Hands the window name and the flag to the session's window context, which holds the
 * subscription, so it lasts beyond this command.
 */
#include "main_shaft/UMSI/CCmdUMSContextWindowRegister.h"

#include "main_shaft/UMSI/CUMSCmdWindowContext.h"
#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSContextWindowRegister::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "WindowName", m_windowName);
    SERI::declare(context, "Register", m_register);
}

void CCmdUMSContextWindowRegister::doExecute()
{
    CUMSCmdWindowContext::get(*getSession()).setWindow(m_windowName, m_register);
    notifySuccessful();
}

} // namespace UMSI
