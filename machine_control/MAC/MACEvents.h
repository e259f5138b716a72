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

// The start-up investigation and the key states.
class evMACEmbroideryNotOk : public OMEventOf<28202>
{
    CMEMORYPOOL_DECLARE(evMACEmbroideryNotOk)
};

struct evMACEmbroideryOk : OMEventOf<28203>
{
};

struct evMACEnterInitialMode : OMEventOf<28205>
{
};

// Holds the step's token until the event is deleted after processing, so the phase step that
// posted it completes only when the receiver has handled it.
class evMACDeInit : public OMEventOf<28208>
{
    CMEMORYPOOL_DECLARE(evMACDeInit)

public:
    explicit evMACDeInit(const SYMI::CStepTokenPtr& t) : token(t) {}
    SYMI::CStepTokenPtr token;
};

// A preferred start mode: of the production-test master (28210) or of an automatic-update
// controller (28215).
template <uint16_t ID> struct TPreferredModeEvent : OMEventOf<ID>
{
    TPreferredModeEvent(bool f, SYMI::ESYMISubModes sub, SYMI::ERunModes run)
        : found(f), subMode(sub), runMode(run)
    {
    }
    bool found;
    SYMI::ESYMISubModes subMode;
    SYMI::ERunModes runMode;
};

class evMACProductionTest : public TPreferredModeEvent<28210>
{
    CMEMORYPOOL_DECLARE(evMACProductionTest)

public:
    using TPreferredModeEvent::TPreferredModeEvent;
};

class evMACVirtualFunctionCalled : public OMEventOf<28211>
{
    CMEMORYPOOL_DECLARE(evMACVirtualFunctionCalled)
};

// The main drive started (28213) or stopped (28214).
class evMACMotorStart : public OMEventOf<28213>
{
    CMEMORYPOOL_DECLARE(evMACMotorStart)
};

class evMACMotorStop : public OMEventOf<28214>
{
    CMEMORYPOOL_DECLARE(evMACMotorStop)
};

class evMACAutomaticUpdate : public TPreferredModeEvent<28215>
{
    CMEMORYPOOL_DECLARE(evMACAutomaticUpdate)

public:
    using TPreferredModeEvent::TPreferredModeEvent;
};

} // namespace MAC
