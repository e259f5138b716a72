// The function-chain securing: secures the end of a chain of patterns sewn one after another.
// This is the least the facade calls: it takes the events the facade gives it and records each
// in the call log ("FunctionChain.<event>").
//
// Made by the facade; runs on the sewing controller thread.
#pragma once

#include "sewing_control/SWC/ASwcObject.h"

class OMThread;

namespace SWC
{

class ISewingController;

class CSwcFunctionChainSecuring : public ASwcObject
{
public:
    // A null facade is a broken invariant.
    CSwcFunctionChainSecuring(ISewingController* controller, OMThread* thread);

    bool startBehavior();
    void receiveEvSwcCancelFunctionChainSecuring();
    void receiveEvSwcFunctionChainMachineStopped();
    void receiveEvSwcFunctionChainStopPositionReached();
};

} // namespace SWC
