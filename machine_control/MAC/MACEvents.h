// The events of the mode controller (ids 28201 to 28217). The other MAC ids belong to the
// start-up investigation and the machine observer.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "runtime/SYMI/ERunModes.h"

namespace MAC
{

// A system mode carried by an event.
template <uint16_t ID> struct TModeEvent : OMEventOf<ID>
{
    TModeEvent(SYMI::ERunModes run, SYMI::ESYMISubModes sub) : runMode(run), subMode(sub) {}
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
};

struct evMACEnterPreviousMode : OMEventOf<28201>
{
};

// The system manager has carried out the requested run mode.
struct evMACSystemManagerDone : OMEventOf<28204>
{
};

// The start of the main drive is locked: the mode may change.
struct evMACRestrictionSet : OMEventOf<28206>
{
};

struct evMACEnterRunMode : TModeEvent<28207>
{
    using TModeEvent::TModeEvent;
};

class evMACEnterPreviousRunMode : public OMEventOf<28209>
{
    CMEMORYPOOL_DECLARE(evMACEnterPreviousRunMode)
};

struct evMACEnterInitialRunMode : TModeEvent<28212>
{
    using TModeEvent::TModeEvent;
};

// The main drive runs: the start could not be locked.
class evMACRestrictionNotSet : public OMEventOf<28216>
{
    CMEMORYPOOL_DECLARE(evMACRestrictionNotSet)
};

// The system manager prepares termination: go to Terminate without asking it again. Holds the
// step's token until the event is taken.
struct evMACPrepareTerminate : OMEventOf<28217>
{
    explicit evMACPrepareTerminate(const SYMI::CStepTokenPtr& t) : token(t) {}
    SYMI::CStepTokenPtr token;
};

} // namespace MAC
