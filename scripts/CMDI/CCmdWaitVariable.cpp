/*
 * Reads a duration from a session variable, then observes that variable while its own timeout
 * runs. The wait ends through whichever comes first: the timeout, or a change of the variable to a
 * value not above 0.
 */
#include "scripts/CMDI/CCmdWaitVariable.h"

#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdWaitVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Variable", m_variable);
}

int32_t CCmdWaitVariable::toTimeoutMs(double value)
{
    // Tested before the cast, because converting a double beyond the 32-bit range is undefined.
    // Below it the fraction is cut: 1500.9 gives 1500, and 0.4 gives 0, raised to 1.
    if (value >= 2147483647.0)
        return 2147483647;
    const auto ms = static_cast<int32_t>(value);
    return ms < 1 ? 1 : ms;
}

void CCmdWaitVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(m_variable, value))
    {
        trace("Context contains no variable: " + m_variable, TCSI::eError);
        notifyFailed();
        return;
    }
    // Not above 0 (a NaN included): nothing to wait for.
    if (!(value > 0.0))
    {
        notifySuccessful();
        return;
    }
    observe(variables);
    startTimeout(toTimeoutMs(value));
}

void CCmdWaitVariable::onVariableChanged(const std::string& name, double value)
{
    // Observers hear changes of all variables, so other names are filtered out here.
    if (!isExecuting() || name != m_variable)
        return;
    // A timeout that runs already is left as it is.
    if (value > 0.0)
        startTimeout(toTimeoutMs(value));
    else
        notifySuccessful();
}

void CCmdWaitVariable::onTimeout()
{
    notifySuccessful();
}

void CCmdWaitVariable::doStop()
{
    stopObserving();
}

} // namespace CMDI
