/*
 * Looks up one session variable, formats its value and puts it between two texts; the finished
 * line goes both to the trace and to the script's output. A variable that cannot be found fails
 * the command, and then no output is sent.
 */
#include "scripts/CMDI/CCmdTraceVariable.h"

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CCmdTrace.h"
#include "serialisation/SERI/Declare.h"

#include <cmath>
#include <cstdio>

namespace CMDI
{

void CCmdTraceVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Level", m_level);
    SERI::declare(context, "Text", m_text);
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "TextAfter", m_textAfter);
}

// On false, whole keeps its former value. NaN fails both comparisons, so the negated range test
// refuses it too.
bool CCmdTraceVariable::isWholeNumber(double value, int32_t& whole)
{
    // Checked before the conversion: a value outside the 32-bit range has no integer form.
    if (!(value >= -2147483648.0 && value < 2147483648.0))
        return false;
    const auto truncated = static_cast<int32_t>(value);
    // Converting back reveals a lost fraction: 2.5 becomes 2 and differs, 12.0 comes back equal.
    if (static_cast<double>(truncated) != value)
        return false;
    whole = truncated;
    return true;
}

// 12.0 gives "12" and 12.5 gives "12.50"; 3000000000.0 is whole but beyond 32 bits, so it gives
// "3000000000.00".
std::string CCmdTraceVariable::formatValue(double value)
{
    int32_t whole = 0;
    if (isWholeNumber(value, whole))
        return std::to_string(whole);
    // "%.2f" of the largest double takes 313 characters.
    char text[330];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void CCmdTraceVariable::onInitialize()
{
    if (!m_outputSender)
        m_outputSender = std::make_unique<CMsgCMDOutput::CMsgCMDOutputSender>();
}

void CCmdTraceVariable::doExecute()
{
    // Only looks for the context; a session without one is treated like a missing variable.
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(m_variable, value))
    {
        trace("Context contains no variable: " + m_variable, TCSI::eError);
        notifyFailed();
        return;
    }
    const std::string line = m_text + " " + formatValue(value) + " " + m_textAfter;
    trace(line, CCmdTrace::levelFromName(m_level));
    m_outputSender->send(getSession()->getId(), line);
    notifySuccessful();
}

} // namespace CMDI
