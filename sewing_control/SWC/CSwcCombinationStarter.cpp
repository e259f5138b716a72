// The least combination starter: each call recorded.
#include "sewing_control/SWC/CSwcCombinationStarter.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"

#include <string>

namespace SWC
{

CSwcCombinationStarter::CSwcCombinationStarter(ISewingController* controller, OMThread*)
{
    TCSI_ASSERT(controller != nullptr);
}

bool CSwcCombinationStarter::startBehavior()
{
    CSwcCallLog::add("Starter.startBehavior");
    return true;
}

void CSwcCombinationStarter::rewindAndStart(int pattern, int segment, int action)
{
    CSwcCallLog::add("Starter.rewindAndStart " + std::to_string(pattern) + " " +
                     std::to_string(segment) + " " + std::to_string(action));
}

void CSwcCombinationStarter::restartAt(int level)
{
    CSwcCallLog::add("Starter.restartAt " + std::to_string(level));
}

void CSwcCombinationStarter::analyseCombination(USP::AElementPtr)
{
    CSwcCallLog::add("Starter.analyseCombination");
}

} // namespace SWC
