/*
 * Keeps a session variable up to date by asking for reports periodically. The first execution
 * starts listening, sends one request, then finds the period and hands it to restartPolling, which
 * a change of the period variable calls again. Timer expiries only send requests; the value
 * arrives separately in onMessage, so reports asked for by others are stored too.
 */
#include "actuators/HSCI/CCmdHSCHookPositionToVariablePermanently.h"

#include "io/IOPI/ACmdIOP.h"
#include "serialisation/SERI/Declare.h"

#include <cstdio>

namespace HSCI
{

CCmdHSCHookPositionToVariablePermanently::~CCmdHSCHookPositionToVariablePermanently()
{
    // The context holds a plain pointer to this command, so it has to be told before the object is
    // gone.
    forgetObserver();
    stopTimer();
}

uint32_t CCmdHSCHookPositionToVariablePermanently::getPeriodLimitMs()
{
    return (MSGI::CMsgTimer::MAX_TICKS + 1U) * MSGI::CMsgTimer::getTickUnit();
}

void CCmdHSCHookPositionToVariablePermanently::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "PollingTimeMs", m_pollingTimeMs);
}

void CCmdHSCHookPositionToVariablePermanently::forgetObserver()
{
    if (m_observed != nullptr)
    {
        m_observed->removeVariableChangedCB(this);
        m_observed = nullptr;
    }
}

void CCmdHSCHookPositionToVariablePermanently::doExecute()
{
    if (m_started)
    {
        notifySuccessful();
        return;
    }
    m_reports.listen(*this);
    send(CMsgHSCGetHookPosition::REPORT);
    m_started = true;
    CMDI::CCmdSession::CVariableContext* context = getSession()->getVariableContext(false);
    double period = 0.0;
    int32_t number = 0;
    // A variable of that name wins over reading the text as a number; only a variable can change
    // later, so only then is the callback added and the context remembered for forgetObserver.
    if (context != nullptr && context->getVariable(m_pollingTimeMs, period))
    {
        context->addVariableChangedCB(this);
        m_observed = context;
    }
    else if (IOPI::parseLeadingNumber(m_pollingTimeMs, number))
    {
        period = number;
    }
    else
    {
        trace("PollingTimeMs-Variable: " + m_pollingTimeMs + " not defined!", TCSI::eError);
        notifyFailed();
        return;
    }
    const std::string error = restartPolling(period);
    if (!error.empty())
    {
        trace(error, TCSI::eError);
        notifyFailed();
        return;
    }
    notifySuccessful();
}

std::string CCmdHSCHookPositionToVariablePermanently::restartPolling(double periodMs)
{
    // The old timer goes first, so a period that is refused or 0 leaves no polling at the former
    // rate.
    stopTimer();
    if (periodMs <= 0.0)
        return {};
    // Written as a negation so that NaN, for which both comparisons are false, is refused here and
    // never reaches the integer cast.
    if (!(periodMs < static_cast<double>(getPeriodLimitMs())))
    {
        char value[32];
        std::snprintf(value, sizeof value, "%.15g", periodMs);
        return std::string("PollingTimeMs ") + value + " is not below " +
               std::to_string(getPeriodLimitMs());
    }
    // Fractions are cut off: 250.9 polls every 250 ms, while 0.5 becomes 0 and starts no timer,
    // without an error.
    const auto ms = static_cast<int32_t>(periodMs);
    if (ms > 0 && !startPeriodicTimer(static_cast<unsigned>(ms)))
        return "PollingTimeMs " + std::to_string(ms) + ": no free message timer";
    return {};
}

void CCmdHSCHookPositionToVariablePermanently::receive(const MSGI::CMsgTimer& /*message*/)
{
    send(CMsgHSCGetHookPosition::REPORT);
}

void CCmdHSCHookPositionToVariablePermanently::onVariableChanged(const std::string& name,
                                                                 double value)
{
    // The callback passes the changed variable's name, so changes of other variables must not
    // restart the timer.
    if (!m_started || name != m_pollingTimeMs)
        return;
    const std::string error = restartPolling(value);
    if (!error.empty())
        trace(error + ", polling stopped", TCSI::eError);
}

void CCmdHSCHookPositionToVariablePermanently::onMessage(const CMsgHSCHookPosition& message)
{
    CMDI::CCmdSession* session = getSession();
    if (session != nullptr)
        session->getVariableContext(true)->setVariable(m_variable, message.getPosition());
}

} // namespace HSCI
