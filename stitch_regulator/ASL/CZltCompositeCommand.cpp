/*
 * Base for a command that is itself a statechart and runs other commands as its steps. It queues a
 * step at the runner with itself as caller, and the step's outcome or value comes back as an event
 * on its own queue. The statechart thus reacts later, not inside the callback of the step that is
 * just ending.
 */
#include "stitch_regulator/ASL/CZltCompositeCommand.h"

#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/CCommandRunner.h"

#include <string>

namespace ASL
{

CZltCompositeCommand::CZltCompositeCommand(OMThread* thread, CZLTReader& reader, CZLTWriter& writer,
                                           const char* name)
    : OMReactive(thread), CZltCommand(reader, writer), m_name(name)
{
    TCSI_ASSERT(thread != nullptr);
    // Owned by the controller: reaching the last state does not delete it.
    setShouldDelete(false);
}

CZltCompositeCommand::~CZltCompositeCommand()
{
    // Events still waiting would otherwise reach a statechart that no longer exists.
    cancelEvents();
}

void CZltCompositeCommand::start(const SYMI::CStepTokenPtr& token)
{
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CZltCompositeCommand::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    postEvent(new evASLDoPrepareTerminate(token));
}

void CZltCompositeCommand::postEvent(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!send(event))
        TCSI_ASSERT_TEXT(isTerminated(),
                         (std::string(m_name) + "'s queue refused an event").c_str());
}

void CZltCompositeCommand::queue(CZltCommand& command)
{
    // The runner has to be set before the first step is queued; the text names the command, since
    // several can share this base.
    TCSI_ASSERT_TEXT(m_runner != nullptr, (std::string(m_name) + " has no command runner").c_str());
    m_runner->addToCmdList(&command, this);
}

void CZltCompositeCommand::commandDone()
{
    postEvent(new evASLCommandDone);
}

void CZltCompositeCommand::commandFailed()
{
    postEvent(new evASLCommandFailed);
}

void CZltCompositeCommand::commandTimeout()
{
    postEvent(new evASLCommandTimeout);
}

void CZltCompositeCommand::modeIs(char mode)
{
    postEvent(new evASLModeIs(mode));
}

void CZltCompositeCommand::resolutionIs(int resolution)
{
    postEvent(new evASLResolutionIs(resolution));
}

void CZltCompositeCommand::pageSizeIs(unsigned char /*pageSize*/)
{
    // No event carries a page size to the statechart, so being told one here is a broken
    // invariant.
    TCSI_FAIL((std::string(m_name) + " was told a page size").c_str());
}

} // namespace ASL
