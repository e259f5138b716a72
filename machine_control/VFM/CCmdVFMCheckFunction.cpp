/*
 * Waits for a virtual function by registering the command itself as a callback in a key code
 * handler it owns. onInitialize makes and starts the handler, doExecute registers and starts the
 * optional time-out, and onVirtualFunctionCalled or onTimeout takes the registration back and
 * reports the result.
 */
#include "machine_control/VFM/CCmdVFMCheckFunction.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace VFM
{

CCmdVFMCheckFunction::CCmdVFMCheckFunction() = default;

CCmdVFMCheckFunction::~CCmdVFMCheckFunction() = default;

void CCmdVFMCheckFunction::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "FunctionId", m_functionId);
}

void CCmdVFMCheckFunction::onInitialize()
{
    if (m_handler != nullptr || getSession() == nullptr)
        return;
    m_handler = std::make_unique<CKeyCodeHandler>(nullptr);
    // The thread must be bound before startBehavior, which checks it.
    m_handler->setThread(getSession()->getThread());
    static_cast<void>(m_handler->startBehavior());
}

void CCmdVFMCheckFunction::doExecute()
{
    // A command initialised without a session has no handler to register with.
    if (m_handler == nullptr)
    {
        notifyFailed();
        return;
    }
    m_handler->registerVirtualFunctionCB(m_functionId, this);
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdVFMCheckFunction::onVirtualFunctionCalled()
{
    // A stopped command stays registered, so a later key can still arrive here and must not report
    // a result.
    if (!isExecuting())
        return;
    m_handler->unregisterVirtualFunctionCB(m_functionId, this);
    notifySuccessful();
}

void CCmdVFMCheckFunction::onTimeout()
{
    m_handler->unregisterVirtualFunctionCB(m_functionId, this);
    if (isExecuting())
        notifyFailed();
}

} // namespace VFM
