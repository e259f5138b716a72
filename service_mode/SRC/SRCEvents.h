// The events of the service subsystem's statecharts: the mode master, the test master and what
// the manager and the command listener post to them. Each class takes its instances from a pool
// of its own named after the class (the heap serves when it is empty).
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/ERunModes.h"

class OMReactive;

namespace SRCI
{
class IPTCPreferredModeCB;
}

namespace SRC
{

// An event without payload in a pool of its own: SRC_PLAIN_EVENT(evName, id).
#define SRC_PLAIN_EVENT(Name, id)                                                                  \
    class Name : public OMEventOf<id>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    }

SRC_PLAIN_EVENT(evSRCconditionsFulfilled, 5801);
SRC_PLAIN_EVENT(evSRCconditionsViolated, 5802);
SRC_PLAIN_EVENT(evSRCstopTest, 5803);
SRC_PLAIN_EVENT(evSRCstart, 5805);
SRC_PLAIN_EVENT(evSRCstartTest, 5806);
SRC_PLAIN_EVENT(evSRCenterOtherMode, 5807);
SRC_PLAIN_EVENT(evSRCenterPamTest, 5808);
SRC_PLAIN_EVENT(evSRCenterProductionTest, 5809);
SRC_PLAIN_EVENT(evSRCenterServiceMode, 5810);
SRC_PLAIN_EVENT(evSRCprepareTerminate, 5812);
SRC_PLAIN_EVENT(evSRCenterCoverTest, 5813);
SRC_PLAIN_EVENT(evSRCterminate, 3601);
SRC_PLAIN_EVENT(evSRCprepareModeChange, 3602);

#undef SRC_PLAIN_EVENT

// The operator confirmed a production-test step: true for OK.
class evSRCconfirmTest : public OMEventOf<5804>
{
    CMEMORYPOOL_DECLARE(evSRCconfirmTest)

public:
    explicit evSRCconfirmTest(bool confirmed) : ok(confirmed) {}
    bool ok;
};

// The start-up investigation asks for the preferred mode; the answer goes to the callback.
class evSRCgetPTMode : public OMEventOf<5811>
{
    CMEMORYPOOL_DECLARE(evSRCgetPTMode)

public:
    explicit evSRCgetPTMode(SRCI::IPTCPreferredModeCB* cb) : callback(cb) {}
    SRCI::IPTCPreferredModeCB* callback;
};

// The machine entered a test sub-mode.
class evSRCenterTestMode : public OMEventOf<3603>
{
    CMEMORYPOOL_DECLARE(evSRCenterTestMode)

public:
    explicit evSRCenterTestMode(SYMI::ESYMISubModes mode) : subMode(mode) {}
    SYMI::ESYMISubModes subMode;
};

// Posts the event to the statechart; a refused post is a broken invariant.
void postEvent(OMReactive& receiver, OMEvent* event);

} // namespace SRC
