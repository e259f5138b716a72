// The events through which the sewing controller's statecharts talk to each other and to
// themselves (ids 3201 to 3243). Each is posted with its receiver's send on the sewing
// controller thread's queue; a refused post is a broken invariant at the posting site. The
// entry events of the mode changer carry the step token of the phase step that posted them.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sewing_control/SWC/TSwcEvent.h"

#include <cstdint>

namespace SWC
{

// Fade and break.
SWC_EVENT(evSWCStartFading, 3201)
SWC_EVENT(evSWCCancelFading, 3202)
SWC_EVENT(evSWCStopPreselected, 3203)
SWC_EVENT(evSWCStopTop, 3204)
SWC_EVENT(evSWCStopBottom, 3205)
SWC_EVENT(evSWCStopPositionReached, 3209)

// The mode changer.
SWC_TOKEN_EVENT(evSWCEnterSewingMode, 3206)
SWC_EVENT(evSWCDoStart, 3207)
SWC_TOKEN_EVENT(evSWCPrepareTerminate, 3208)
SWC_TOKEN_EVENT(evSWCEnterZLTSewingMode, 3212)
SWC_TOKEN_EVENT(evSWCEnterFreeHandSewing, 3213)
SWC_EVENT(evSWCTerminate, 3228)
SWC_TOKEN_EVENT(evSWCEnterServiceBalanceAdjustmentMode, 3241)
SWC_TOKEN_EVENT(evSWCEnterEmbroideryMode, 3243)

// The length measurement sensor and its updater.
SWC_EVENT(evSwcLMSSensorOn, 3210)
SWC_EVENT(evSwcLMSSensorOff, 3211)
SWC_EVENT(evSWCValueFromLMSReceived, 3219)
SWC_EVENT(evSwcDeactivateLMS, 3221)
SWC_EVENT(evSwcActivateLMS, 3222)
SWC_EVENT(evSwcExitRecordableSegment, 3224)
SWC_EVENT(evSwcEnterRecordableSegment, 3225)

// The value the sensor callback was given, and 0.
class evSwcLMSSensorValueChanged : public TSwcEvent<evSwcLMSSensorValueChanged, 3220>
{
    CMEMORYPOOL_DECLARE(evSwcLMSSensorValueChanged)

public:
    evSwcLMSSensorValueChanged() = default;
    evSwcLMSSensorValueChanged(int32_t v, int32_t s) : value(v), spare(s) {}
    int32_t value = 0;
    int32_t spare = 0;
};

// A measured value; the event keeps its own reference to the parameter.
class evSwcUpdateLMSValue : public TSwcEvent<evSwcUpdateLMSValue, 3223>
{
    CMEMORYPOOL_DECLARE(evSwcUpdateLMSValue)

public:
    evSwcUpdateLMSValue() = default;
    explicit evSwcUpdateLMSValue(const PARI::CParameterPtr& p) : parameter(p) {}
    PARI::CParameterPtr parameter;
};

// The bus client's snapshot.
SWC_EVENT(evSWCDisableSnapshot, 3226)
SWC_EVENT(evSWCEnableSnapshot, 3227)
SWC_EVENT(evSWCForceNotification, 3238)

// The coordinate distributor.
SWC_EVENT(evSWCNotifyEnterAbsoluteCoordRegion, 3231)
SWC_EVENT(evSWCNotifyEnterRelativeCoordRegion, 3232)
SWC_EVENT(evSWCHandleEnterAbsoluteCoordsWindow, 3233)
SWC_EVENT(evSWCHandleEnterRelativeCoordsWindow, 3234)

// Function chain securing.
SWC_EVENT(evSwcStartFunctionChainSecuring, 3235)
SWC_EVENT(evSwcCancelFunctionChainSecuring, 3236)
SWC_EVENT(evSwcFunctionChainSecuringSWCPartFinished, 3237)
SWC_EVENT(evSwcFunctionChainStopPositionReached, 3239)
SWC_EVENT(evSwcFunctionChainMachineStopped, 3240)
SWC_EVENT(evSWCPrimeFunctionChain, 3242)

} // namespace SWC
