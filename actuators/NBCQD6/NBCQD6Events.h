// The events of the needle bar clutch's statechart (ids 12401 to 12413). Each class takes its
// objects from a pool of 8 named after the class; getNrOfInstances tells how many blocks of it
// are in use (posted and not yet handled). The statechart posts every one of them to itself.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

// An event class of the package without data.
#define NBCQD6_EVENT(Name, Id)                                                                     \
    class Name : public OMEventOf<Id>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
                                                                                                   \
    public:                                                                                        \
        static constexpr const char* eventName = #Name;                                            \
        static int getNrOfInstances() { return getPoolUsedCount(); }                               \
    }

namespace NBCQD6
{

// Ends the clutch's work: magnet off and released, windows left. Holds the step's token until
// the event is deleted after it was handled, so the terminate preparation completes only then.
class evNBCDeInit : public OMEventOf<12401>
{
    CMEMORYPOOL_DECLARE(evNBCDeInit)

public:
    static constexpr const char* eventName = "evNBCDeInit";
    static int getNrOfInstances() { return getPoolUsedCount(); }
    explicit evNBCDeInit(const SYMI::CStepTokenPtr& t) : token(t) {}
    SYMI::CStepTokenPtr token;
};

NBCQD6_EVENT(evNBCDeclutch, 12402);
NBCQD6_EVENT(evNBCClutch, 12403);
NBCQD6_EVENT(evNBCOnDeclutchPosition, 12404);
NBCQD6_EVENT(evNBCOnClutchPosition, 12405);
NBCQD6_EVENT(evNBCMainDriveStopped, 12406);
NBCQD6_EVENT(evNBCMainDriveMoved, 12407);
NBCQD6_EVENT(evNBCDoDeclutchTriggered, 12408);
NBCQD6_EVENT(evNBCDoClutchTriggered, 12409);
NBCQD6_EVENT(evNBCOnNeedleBarClutchStateClutched, 12410);
NBCQD6_EVENT(evNBCOnNeedleBarClutchStateDeclutched, 12411);
NBCQD6_EVENT(evNBCTimeElapsed, 12412);
NBCQD6_EVENT(evNBCDeclutchIsDisabled, 12413);

} // namespace NBCQD6
