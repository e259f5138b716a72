/*
 * Builds the environment inside a statechart with a single state, so that construction runs where
 * the statechart's events are handled. start sends the event and blocks; the handler makes the
 * environment first and signals afterwards, so getEnvironment is filled once start returns.
 */
#include "emulator/PFGWin32/CGuiEnvironmentCreator.h"

#include "emulator/PFGWin32/evPFGWin32Startup.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PFGWin32
{

CMEMORYPOOL_DEFINE(evPFGWin32Startup, 8)

CGuiEnvironmentCreator::CGuiEnvironmentCreator(OMThread* thread) : OMReactive(thread)
{
    OMLeafState& running = root().leaf("running");
    running.on<evPFGWin32Startup>([this](evPFGWin32Startup& startup) {
        TCSI_ASSERT_TEXT(m_environment == nullptr, "a second operating-item environment");
        m_environment = std::make_unique<CGuiEnvironment>(startup.threadId);
        m_started.signal();
    });
}

CGuiEnvironmentCreator::~CGuiEnvironmentCreator() = default;

void CGuiEnvironmentCreator::start(DWORD itemThreadId)
{
    TCSI_ASSERT_TEXT(send(new evPFGWin32Startup(itemThreadId)),
                     "the operating-item start-up was refused");
    m_started.wait();
}

} // namespace PFGWin32
