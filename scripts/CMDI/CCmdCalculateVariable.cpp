/*
 * Reads two session variables, applies the operator given as text and stores the result under a
 * third name. A missing operand or an unknown operator is traced and fails the command before
 * anything is stored.
 */
#include "scripts/CMDI/CCmdCalculateVariable.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdCalculateVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "NameResult", m_nameResult);
    SERI::declare(context, "Name1", m_name1);
    SERI::declare(context, "Calculation", m_calculation);
    SERI::declare(context, "Name2", m_name2);
}

void CCmdCalculateVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(true);
    double a = 0.0;
    double b = 0.0;
    if (!variables->getVariable(m_name1, a) || !variables->getVariable(m_name2, b))
    {
        trace("Variable1: " + m_name1 + " or Variable2: " + m_name2 + " not found", TCSI::eError);
        notifyFailed();
        return;
    }
    double result = 0.0;
    // The "%" branch subtracts b at most once: 370 and 360 give 10, but 800 and 360 give 440.
    if (m_calculation == "*")
        result = a * b;
    else if (m_calculation == "/")
        result = a / b;
    else if (m_calculation == "+")
        result = a + b;
    else if (m_calculation == "-")
        result = a - b;
    else if (m_calculation == "%")
        result = a > b ? a - b : (a < 0 ? b - a : a);
    else
    {
        trace("Invalid Calculation: " + m_calculation, TCSI::eError);
        notifyFailed();
        return;
    }
    // Both operands were copied to locals before, so the result may carry the name of one of them.
    variables->setVariable(m_nameResult, result);
    notifySuccessful();
}

} // namespace CMDI
