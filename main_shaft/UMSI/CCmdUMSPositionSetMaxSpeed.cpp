/*
 * Resolves a speed limit from text and sends it for a named window. The window subscription is
 * separate from the sending: doPrepare() takes it, doStop() gives it back, and doExecute() in
 * between only resolves, checks and sends.
 */
#include "main_shaft/UMSI/CCmdUMSPositionSetMaxSpeed.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace UMSI
{

void CCmdUMSPositionSetMaxSpeed::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "WindowName", m_windowName);
    SERI::declare(context, "MaxSpeed", m_maxSpeed);
    SERI::declare(context, "UseBrake", m_useBrake);
    SERI::declare(context, "Permanent", m_permanent);
}

void CCmdUMSPositionSetMaxSpeed::doPrepare()
{
    if (m_subscriber == nullptr)
        m_subscriber = std::make_unique<CSubscriber>();
    // The name is copied so that doStop() leaves the very window that was registered, even if the
    // attribute has changed since.
    m_subscribedWindow = m_windowName;
    m_subscriber->registerWindow(m_subscribedWindow, 0);
}

void CCmdUMSPositionSetMaxSpeed::doStop()
{
    // A stop without an earlier preparation finds no subscriber.
    if (m_subscriber != nullptr)
        m_subscriber->unregisterWindow(m_subscribedWindow);
}

bool CCmdUMSPositionSetMaxSpeed::readLimit(double& limit) const
{
    CMDI::CCmdSession::CVariableContext* variables =
        getSession() != nullptr ? getSession()->getVariableContext(false) : nullptr;
    // Variables win over numbers: with a variable called "120", its value is used and not 120.
    if (variables != nullptr && variables->getVariable(m_maxSpeed, limit))
        return true;
    int used = 0;
    // The %n conversion is not counted in the return value, so 1 means a number was read. "120rpm"
    // gives 120, while "abc" gives 0 and an empty text gives EOF, and both count as undefined.
    return std::sscanf(m_maxSpeed.c_str(), "%lf%n", &limit, &used) == 1;
}

void CCmdUMSPositionSetMaxSpeed::doExecute()
{
    double limit = 0.0;
    if (!readLimit(limit))
    {
        trace("MaxSpeed-Variable: " + m_maxSpeed + " not defined!", TCSI::eError);
        notifyFailed();
        return;
    }
    // A limit that no long holds would be undefined once truncated.
    if (!std::isfinite(limit) ||
        limit <= static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 ||
        limit >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0)
    {
        trace("MaxSpeed: " + m_maxSpeed + " out of range!", TCSI::eError);
        notifyFailed();
        return;
    }
    // The flag only adds a trace; the limit is still sent and the command still succeeds.
    if (m_permanent)
        trace("Permanent not Supported in this Version", TCSI::eError);
    // Truncation drops the fraction: 80.9 becomes 80. The range check allows for this, so
    // 2147483647.9 passes and becomes 2147483647.
    const auto speed = static_cast<int32_t>(limit);
    static_cast<void>(send(static_cast<uint32_t>(speed), m_windowName, m_useBrake));
    notifySuccessful();
}

} // namespace UMSI
