// The 35 in-operations of the sewing controller, one class per parameter kind or machine
// function, each named CInOp and what it stands for. A class takes the sewing controller and,
// where it needs one, an object the controller provides (the combination starter, the
// function-chain securing); it handles its ids as CInOperation does until it is given a
// procedure of its own.
//
// Declared with SWC_IN_OPERATION (controller only) or SWC_IN_OPERATION_WITH_STARTER. Created,
// owned and registered by the operations registry; they run on the sewing controller thread.
#pragma once

#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "sewing_production/SWC/CInOperation.h"
#include "sewing_production/SWC/SWCInOperationsGeometry.h"

#define SWC_IN_OPERATION(Name)                                                                     \
    class Name : public CInOperation                                                               \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(ISewingController* controller) : CInOperation(controller, #Name) {}          \
    };

#define SWC_IN_OPERATION_WITH_STARTER(Name)                                                        \
    class Name : public CInOperation                                                               \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(ISewingController* controller)                                               \
            : CInOperation(controller, #Name), m_starter(takeCombinationStarter(controller))       \
        {                                                                                          \
        }                                                                                          \
        CSwcCombinationStarter* getCombinationStarter() const { return m_starter; }                \
                                                                                                   \
    private:                                                                                       \
        CSwcCombinationStarter* m_starter;                                                         \
    };

namespace SWC
{

SWC_IN_OPERATION_WITH_STARTER(CInOpPatternRewind)
SWC_IN_OPERATION(CInOpTemporaryReverseSewingStart)
SWC_IN_OPERATION(CInOpTemporaryReverseSewingStop)
SWC_IN_OPERATION(CInOpBackSteppingPressed)
SWC_IN_OPERATION(CInOpBackSteppingReleased)
SWC_IN_OPERATION(CInOpPermanentReverseSewing)
SWC_IN_OPERATION(CInOpSegmentChange)
SWC_IN_OPERATION(CInOpCombinationTemporaryBreakAtEnd)
SWC_IN_OPERATION(CInOpPatternTemporaryBreakAtEnd)
SWC_IN_OPERATION(CInOpSegmentTemporaryBreakAtEnd)
SWC_IN_OPERATION_WITH_STARTER(CInOpSelectPattern)
SWC_IN_OPERATION_WITH_STARTER(CInOpSelectSegment)
SWC_IN_OPERATION_WITH_STARTER(CInOpActivateLMS)
SWC_IN_OPERATION_WITH_STARTER(CInOpActivateStitchCounter)
SWC_IN_OPERATION_WITH_STARTER(CInOpActivateMmCounter)
SWC_IN_OPERATION_WITH_STARTER(CInOpActivateManual)
SWC_IN_OPERATION_WITH_STARTER(CInOpInsertSecuringStitchesInSingleMode)
SWC_IN_OPERATION(CInOpInsertSecuringStitchesOnThreadCutterStarted)
SWC_IN_OPERATION(CInOpThreadTensionCorrection)
SWC_IN_OPERATION(CInOpPresserFootChangeObserver)
SWC_IN_OPERATION(CInOpMachineUpperFeedYFactorChanged)
SWC_IN_OPERATION(CInOpThreadTensionOffsetChanged)
SWC_IN_OPERATION(CInOpThreadlessStitching)

// Cancels, or primes and starts, the function-chain securing; a change request of
// SEW_INSERT_SECURING_STITCHES it handles as its base does.
class CInOpFunctionChainSecuring : public CInOperation
{
public:
    // A null function-chain securing is a broken invariant.
    CInOpFunctionChainSecuring(ISewingController* controller, CSwcFunctionChainSecuring* securing);
    CSwcFunctionChainSecuring* getFunctionChainSecuring() const { return m_securing; }

private:
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender m_modeSender;
    CSwcFunctionChainSecuring* m_securing;
};

// The measured length. An absolute reading arrives on the sensor's own thread and is ignored
// (the processor belongs to the sewing controller thread); relative lengths arrive on the
// sewing controller thread.
class CInOpLMSSensor : public CInOperation
{
public:
    explicit CInOpLMSSensor(ISewingController* controller)
        : CInOperation(controller, "CInOpLMSSensor")
    {
    }
    void notifyChange(const PARI::CParameterPtr&) override {}
};

// Starts tie-up stitches when SEW_TIE_UP_STITCHES or TAV_TIE_UP_STITCHES is published; it
// re-publishes SEW_TIE_UP_STITCHES through its own sender.
class CInOpInsertTieUpStitches : public CInOperation
{
public:
    explicit CInOpInsertTieUpStitches(ISewingController* controller)
        : CInOperation(controller, "CInOpInsertTieUpStitches")
    {
    }

private:
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_changedSender;
};

} // namespace SWC

#undef SWC_IN_OPERATION
#undef SWC_IN_OPERATION_WITH_STARTER
