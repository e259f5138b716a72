// The sewing-function in-operations: the choice of the length-control means, the measured
// length, the selection of a pattern or segment, the temporary breaks, the segment-change,
// rewind, reverse-sewing and back-stepping keys, securing and tie-up stitches, the function
// chain, and the machine parameters that make the sewing worker recompute thread tension or
// upper feed. Most write one control link of the processor; the others call the sewing
// controller and the combination starter, stitch manager, function-chain securing and
// length-measurement updater behind it.
//
// Created, owned and registered by the operations registry; they run on the sewing controller
// thread (an absolute length reading may arrive on the sensor's thread and is ignored).
#pragma once

#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "sewing_production/SWC/CInOperation.h"

namespace SWC
{

// An in-operation that restarts the processor through the combination starter.
class CInOpWithStarter : public CInOperation
{
public:
    CInOpWithStarter(ISewingController* controller, const char* name)
        : CInOperation(controller, name), m_starter(takeCombinationStarter(controller))
    {
    }
    CSwcCombinationStarter* getCombinationStarter() const { return m_starter; }

private:
    CSwcCombinationStarter* m_starter;
};

#define SWC_SEWING_IN_OPERATION(Name, Base, ...)                                                   \
    class Name : public Base                                                                       \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(ISewingController* controller) : Base(controller, #Name) {}                  \
        __VA_ARGS__                                                                                \
    };

#define SWC_NOTIFY_CHANGE void notifyChange(const PARI::CParameterPtr& parameter) override;
#define SWC_ON_VIRTUAL_FUNCTION void onVirtualFunction() override;

// A request true records the length with the means, false replays it; the processor restarts
// at the means' pattern.
SWC_SEWING_IN_OPERATION(CInOpActivateLMS, CInOpWithStarter, SWC_NOTIFY_CHANGE)
SWC_SEWING_IN_OPERATION(CInOpActivateStitchCounter, CInOpWithStarter, SWC_NOTIFY_CHANGE)
SWC_SEWING_IN_OPERATION(CInOpActivateMmCounter, CInOpWithStarter, SWC_NOTIFY_CHANGE)
// Manual on remembers the mode in force; off brings it back.
SWC_SEWING_IN_OPERATION(CInOpActivateManual, CInOpWithStarter, SWC_NOTIFY_CHANGE)

SWC_SEWING_IN_OPERATION(CInOpSelectPattern, CInOpWithStarter, SWC_NOTIFY_CHANGE)
SWC_SEWING_IN_OPERATION(CInOpSelectSegment, CInOpWithStarter, SWC_NOTIFY_CHANGE)

// A request of the break only asks for it: the value written is the operation's own.
SWC_SEWING_IN_OPERATION(CInOpSegmentTemporaryBreakAtEnd, CInOperation,
                        SWC_NOTIFY_CHANGE SWC_ON_VIRTUAL_FUNCTION)
SWC_SEWING_IN_OPERATION(CInOpPatternTemporaryBreakAtEnd, CInOperation,
                        SWC_NOTIFY_CHANGE SWC_ON_VIRTUAL_FUNCTION)
SWC_SEWING_IN_OPERATION(CInOpCombinationTemporaryBreakAtEnd, CInOperation,
                        SWC_NOTIFY_CHANGE SWC_ON_VIRTUAL_FUNCTION)

// Moves on to the next segment at once, or asks the pattern to change where it allows.
SWC_SEWING_IN_OPERATION(CInOpSegmentChange, CInOpWithStarter, SWC_ON_VIRTUAL_FUNCTION)
// Restarts the current pattern; only in single mode.
SWC_SEWING_IN_OPERATION(CInOpPatternRewind, CInOpWithStarter,
                        SWC_NOTIFY_CHANGE SWC_ON_VIRTUAL_FUNCTION)

SWC_SEWING_IN_OPERATION(CInOpBackSteppingPressed, CInOperation, SWC_ON_VIRTUAL_FUNCTION)
SWC_SEWING_IN_OPERATION(CInOpBackSteppingReleased, CInOperation, SWC_ON_VIRTUAL_FUNCTION)
SWC_SEWING_IN_OPERATION(CInOpTemporaryReverseSewingStart, CInOperation, SWC_ON_VIRTUAL_FUNCTION)
SWC_SEWING_IN_OPERATION(CInOpTemporaryReverseSewingStop, CInOperation, SWC_ON_VIRTUAL_FUNCTION)
// Writes the requested value as it comes.
SWC_SEWING_IN_OPERATION(CInOpPermanentReverseSewing, CInOperation)

SWC_SEWING_IN_OPERATION(CInOpInsertSecuringStitchesInSingleMode, CInOpWithStarter,
                        SWC_NOTIFY_CHANGE)
SWC_SEWING_IN_OPERATION(CInOpInsertSecuringStitchesOnThreadCutterStarted, CInOperation,
                        SWC_NOTIFY_CHANGE)

SWC_SEWING_IN_OPERATION(CInOpThreadlessStitching, CInOperation, SWC_NOTIFY_CHANGE)
// Adds the correction to the pattern's default thread tension.
SWC_SEWING_IN_OPERATION(CInOpThreadTensionCorrection, CInOperation, SWC_NOTIFY_CHANGE)
SWC_SEWING_IN_OPERATION(CInOpThreadTensionOffsetChanged, CInOperation, SWC_NOTIFY_CHANGE)
SWC_SEWING_IN_OPERATION(CInOpMachineUpperFeedYFactorChanged, CInOperation, SWC_NOTIFY_CHANGE)
SWC_SEWING_IN_OPERATION(CInOpPresserFootChangeObserver, CInOperation, SWC_NOTIFY_CHANGE)

#undef SWC_SEWING_IN_OPERATION
#undef SWC_NOTIFY_CHANGE
#undef SWC_ON_VIRTUAL_FUNCTION

// Cancels, or primes and starts, the function-chain securing; a change request of
// SEW_INSERT_SECURING_STITCHES it handles as its base does.
class CInOpFunctionChainSecuring : public CInOperation
{
public:
    // A null function-chain securing is a broken invariant.
    CInOpFunctionChainSecuring(ISewingController* controller, CSwcFunctionChainSecuring* securing);
    CSwcFunctionChainSecuring* getFunctionChainSecuring() const { return m_securing; }
    void onVirtualFunction() override;

private:
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender m_modeSender;
    CSwcFunctionChainSecuring* m_securing;
};

// The measured length. An absolute reading arrives on the sensor's own thread and is ignored
// (the processor belongs to the sewing controller thread); increments arrive on the sewing
// controller thread and go to the length-measurement updater.
class CInOpLMSSensor : public CInOperation
{
public:
    explicit CInOpLMSSensor(ISewingController* controller)
        : CInOperation(controller, "CInOpLMSSensor")
    {
    }
    void notifyChange(const PARI::CParameterPtr&) override {}
    void notifyRelativeChange(const PARI::CParameterPtr& parameter) override;
};

// Starts tie-up stitches when SEW_TIE_UP_STITCHES or TAV_TIE_UP_STITCHES is published; it
// re-publishes SEW_TIE_UP_STITCHES through its own sender, and that copy, when it comes back,
// starts nothing.
class CInOpInsertTieUpStitches : public CInOperation
{
public:
    explicit CInOpInsertTieUpStitches(ISewingController* controller)
        : CInOperation(controller, "CInOpInsertTieUpStitches")
    {
    }
    void notifyChange(const PARI::CParameterPtr& parameter) override;

private:
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_changedSender;
    // The count republished and not yet come back.
    bool m_echoPending = false;
    int32_t m_echoCount = 0;
};

} // namespace SWC
