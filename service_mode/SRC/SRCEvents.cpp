/*
 * Defines the pool of each event class and the shared way to post an event to a statechart.
 */
#include "service_mode/SRC/SRCEvents.h"

#include "platform/oxf/OMReactive.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SRC
{

// A new event class needs its line here as well as CMEMORYPOOL_DECLARE in its class.
CMEMORYPOOL_DEFINE(evSRCconditionsFulfilled, 8)
CMEMORYPOOL_DEFINE(evSRCconditionsViolated, 8)
CMEMORYPOOL_DEFINE(evSRCstopTest, 8)
CMEMORYPOOL_DEFINE(evSRCconfirmTest, 8)
CMEMORYPOOL_DEFINE(evSRCstart, 20)
CMEMORYPOOL_DEFINE(evSRCstartTest, 8)
CMEMORYPOOL_DEFINE(evSRCenterOtherMode, 8)
CMEMORYPOOL_DEFINE(evSRCenterPamTest, 8)
CMEMORYPOOL_DEFINE(evSRCenterProductionTest, 8)
CMEMORYPOOL_DEFINE(evSRCenterServiceMode, 8)
CMEMORYPOOL_DEFINE(evSRCgetPTMode, 8)
CMEMORYPOOL_DEFINE(evSRCprepareTerminate, 8)
CMEMORYPOOL_DEFINE(evSRCenterCoverTest, 8)
CMEMORYPOOL_DEFINE(evSRCterminate, 8)
CMEMORYPOOL_DEFINE(evSRCprepareModeChange, 8)
CMEMORYPOOL_DEFINE(evSRCenterTestMode, 16)

void postEvent(OMReactive& receiver, OMEvent* event)
{
    // A false result from sendKept trips the assertion; callers get no result to check.
    TCSI_ASSERT_TEXT(receiver.sendKept(event), "SRC: event refused");
}

} // namespace SRC
