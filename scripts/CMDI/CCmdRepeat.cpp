#include "scripts/CMDI/CCmdRepeat.h"

#include "platform/oxf/OXF.h"
#include "serialisation/SERI/Declare.h"

#include <algorithm>

namespace CMDI
{

void CCmdRepeat::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "RepeatCount", m_repeatCount);
    SERI::declare(context, "AbortOnFailure", m_abortOnFailure);
    SERI::declare(context, "CommandRepeat", m_commandRepeat, ICmdFactory::getInstance());
}

void CCmdRepeat::getChildren(std::vector<ICmd*>& out)
{
    if (m_commandRepeat)
        out.push_back(m_commandRepeat.get());
}

void CCmdRepeat::doExecute()
{
    if (!m_commandRepeat)
    {
        notifySuccessful();
        return;
    }
    m_executionsLeft = m_repeatCount;
    m_runsTick = OXF::getTicks();
    m_runsThisTick = 0;
    start(*m_commandRepeat);
}

void CCmdRepeat::runAgain()
{
    const uint64_t now = OXF::getTicks();
    if (now != m_runsTick)
    {
        m_runsTick = now;
        m_runsThisTick = 0;
    }
    if (++m_runsThisTick >= RUNS_PER_TICK)
    {
        startTimeout(static_cast<int32_t>(std::max<uint32_t>(OXF::getTickMs(), 1)));
        return;
    }
    start(*m_commandRepeat);
}

void CCmdRepeat::onTimeout()
{
    m_runsTick = OXF::getTicks();
    m_runsThisTick = 0;
    start(*m_commandRepeat);
}

void CCmdRepeat::childSucceeded()
{
    if (m_repeatCount > 0 && --m_executionsLeft < 1)
    {
        notifySuccessful();
        return;
    }
    runAgain();
}

void CCmdRepeat::childFailed()
{
    if (m_abortOnFailure || (m_repeatCount > 0 && --m_executionsLeft <= 0))
    {
        notifyFailed();
        return;
    }
    runAgain();
}

} // namespace CMDI
