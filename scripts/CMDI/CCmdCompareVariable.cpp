/*
 * Compares two variables by an operator given as text, at once and, with a timeout set, again
 * whenever either operand changes. compare serves both the first test in doExecute and the later
 * ones in onVariableChanged, while onTimeout gives up the wait.
 */
#include "scripts/CMDI/CCmdCompareVariable.h"

#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdCompareVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Name1", m_name1);
    SERI::declare(context, "Comparison", m_comparison);
    SERI::declare(context, "Name2", m_name2);
}

// False also stands for a missing operand or an unknown operator. With a timeout set, an operand
// missing at first can therefore still be set later and satisfy the test.
bool CCmdCompareVariable::compare()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double a = 0.0;
    double b = 0.0;
    if (variables == nullptr || !variables->getVariable(m_name1, a) ||
        !variables->getVariable(m_name2, b))
    {
        trace("Variable1: " + m_name1 + " or Variable2: " + m_name2 + " not found", TCSI::eError);
        return false;
    }
    if (m_comparison == "<")
        return a < b;
    if (m_comparison == "<=")
        return a <= b;
    if (m_comparison == "==")
        return a == b;
    if (m_comparison == ">")
        return a > b;
    if (m_comparison == ">=")
        return a >= b;
    if (m_comparison == "!=")
        return a != b;
    trace("Invalid Comparison: " + m_comparison, TCSI::eError);
    return false;
}

void CCmdCompareVariable::doExecute()
{
    // Without a context there is nothing to observe, so the command fails at once whatever the
    // timeout.
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr)
    {
        trace("Missing Variable Context", TCSI::eError);
        notifyFailed();
        return;
    }
    if (compare())
        notifySuccessful();
    else if (m_timeoutMs == 0)
        notifyFailed();
    if (m_timeoutMs != 0)
    {
        // The registration is kept (and ended by the destructor at the latest).
        observe(variables);
        if (m_timeoutMs > 0)
            startTimeout(m_timeoutMs);
    }
}

void CCmdCompareVariable::onVariableChanged(const std::string& name, double /*value*/)
{
    // compare reads both operands from the context again instead of using the value passed in, so
    // it relies on the context already holding the new value when it calls.
    if (isExecuting() && (name == m_name1 || name == m_name2) && compare())
        notifySuccessful();
}

void CCmdCompareVariable::onTimeout()
{
    stopObserving();
    notifyFailed();
}

} // namespace CMDI
