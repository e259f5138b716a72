// The least function-chain securing: each event recorded.
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"

namespace SWC
{

CSwcFunctionChainSecuring::CSwcFunctionChainSecuring(ISewingController* controller, OMThread*)
{
    TCSI_ASSERT(controller != nullptr);
}

bool CSwcFunctionChainSecuring::startBehavior()
{
    CSwcCallLog::add("FunctionChain.startBehavior");
    return true;
}

void CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring()
{
    CSwcCallLog::add("FunctionChain.evSwcCancelFunctionChainSecuring");
}

void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainMachineStopped()
{
    CSwcCallLog::add("FunctionChain.evSwcFunctionChainMachineStopped");
}

void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainStopPositionReached()
{
    CSwcCallLog::add("FunctionChain.evSwcFunctionChainStopPositionReached");
}

} // namespace SWC
