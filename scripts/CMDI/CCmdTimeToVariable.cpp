/*
 * Takes a time stamp when the command is prepared and, on execution, stores the time elapsed since
 * then in a session variable.
 */
#include "scripts/CMDI/CCmdTimeToVariable.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdTimeToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
}

void CCmdTimeToVariable::doPrepare()
{
    OSSI::getTimeStamp(m_start);
}

void CCmdTimeToVariable::doExecute()
{
    OSSI::TimeStamp now{};
    OSSI::getTimeStamp(now);
    const int32_t elapsedUs = OSSI::getTimeStampDifference(m_start, now);
    // Integer division before the conversion drops the part below a millisecond: 1999 us gives
    // 1.0.
    getSession()->getVariableContext(true)->setVariable(m_name,
                                                        static_cast<double>(elapsedUs / 1000));
    notifySuccessful();
}

} // namespace CMDI
