/*
 * Supplies the generators' shared defaults: getNextCommand forwards to the subclass's
 * produceNextCommand, and the notifications reach the callback or, while none is set, do nothing.
 */
#include "sewing_production/SWC/ISwcCommandGenerator.h"

#include "sewing_production/SWC/CSwcCoordDistributorCB.h"

namespace SWC
{

USP::CCommandPtr ISwcCommandGenerator::getNextCommand(USP::CCommandPtr /*last*/)
{
    return produceNextCommand();
}

void ISwcCommandGenerator::notifyBackSteppingActive()
{
    if (m_callback != nullptr)
        m_callback->onBackSteppingStarted();
}

void ISwcCommandGenerator::notifyRegularSewing()
{
    if (m_callback != nullptr)
        m_callback->onRegularSewingResumed();
}

} // namespace SWC
