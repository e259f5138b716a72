/*
 * Runs its commands as a chain driven by their ends: doExecute starts the first, each
 * childSucceeded starts the next, and the last success or the first failure ends the composite.
 */
#include "scripts/CMDI/CCmdComposite.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace CMDI
{

void CCmdComposite::read(SERI::IInputStreamer& streamer)
{
    TCSI_ASSERT(m_commands.empty());
    readWithoutAliases(streamer);
}

void CCmdComposite::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Commands", m_commands, ICmdFactory::getInstance());
}

void CCmdComposite::getChildren(std::vector<ICmd*>& out)
{
    for (auto& command : m_commands)
        out.push_back(command.get());
}

void CCmdComposite::doExecute()
{
    if (m_commands.empty())
    {
        notifySuccessful();
        return;
    }
    // Set before the start, so that it is right however soon the child's end arrives.
    m_current = m_commands.front().get();
    start(*m_current);
}

void CCmdComposite::childSucceeded()
{
    // The position is found again from the pointer: with A, B, C held and B current, index stops
    // at 1 and C starts.
    size_t index = 0;
    while (index < m_commands.size() && m_commands[index].get() != m_current)
        ++index;
    TCSI_ASSERT(index < m_commands.size());
    if (index + 1 == m_commands.size())
    {
        notifySuccessful();
        return;
    }
    m_current = m_commands[index + 1].get();
    start(*m_current);
}

void CCmdComposite::childFailed()
{
    notifyFailed();
}

} // namespace CMDI
