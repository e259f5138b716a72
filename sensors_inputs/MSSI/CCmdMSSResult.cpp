/*
 * Sends State through the session's context, which supplies the serial number; before any set
 * message that number is 0.
 */
#include "sensors_inputs/MSSI/CCmdMSSResult.h"

#include "sensors_inputs/MSSI/CMSSCmdContext.h"
#include "serialisation/SERI/Declare.h"

namespace MSSI
{

void CCmdMSSResult::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "State", m_state);
}

void CCmdMSSResult::doExecute()
{
    CMSSCmdContext::find(*getSession()).sendResult(m_state);
    notifySuccessful();
}

} // namespace MSSI
