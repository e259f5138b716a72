/*
 * Moves the step token of the awaited phase from the message into a context owned by the session,
 * so the phase outlives both message and command.
 */
#include "machine_control/MACI/CCmdMACWaitSystemDoCalibrate.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

#include <typeinfo>

namespace MACI
{

void CCmdMACWaitSystemDoCalibrate::CCalibrateContext::sessionFailed()
{
    if (!m_token.isNull())
        m_token.get()->fail();
}

void CCmdMACWaitSystemDoCalibrate::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PostCalibrate", m_postCalibrate);
}

void CCmdMACWaitSystemDoCalibrate::onMessage(const CMsgMACSystemDoCalibrate& message)
{
    if (!isExecuting() || message.getPostCalibrate() != m_postCalibrate)
        return;
    CMDI::CCmdSession* session = getSession();
    auto* context =
        static_cast<CCalibrateContext*>(session->findContext(typeid(CCalibrateContext)));
    // A later wait in the same session reuses the context, and setToken then replaces the token
    // held for the earlier phase.
    if (context == nullptr)
    {
        context = new CCalibrateContext();
        session->addContext(context);
    }
    context->setToken(message.getToken());
    m_calibrate.stop();
    notifySuccessful();
}

} // namespace MACI
