// The combination starter: positions the processor in the combination and brings the sewing
// controller's run state in line before and after. This is the least the facade calls; each
// call is recorded in the call log ("Starter.<operation>").
//
// Made by the facade; runs on the sewing controller thread.
#pragma once

#include "pattern_model/USP/USPHandles.h"
#include "sewing_control/SWC/ASwcObject.h"

class OMThread;

namespace SWC
{

class ISewingController;

class CSwcCombinationStarter : public ASwcObject
{
public:
    // A null facade is a broken invariant.
    CSwcCombinationStarter(ISewingController* controller, OMThread* thread);

    bool startBehavior();
    void rewindAndStart(int pattern, int segment, int action);
    // 0 the combination, 1 the pattern, 2 the segment, 3 the action.
    void restartAt(int level);
    // Learns the pattern indexes of a combination the processor has just taken.
    void analyseCombination(USP::AElementPtr combination);
};

} // namespace SWC
