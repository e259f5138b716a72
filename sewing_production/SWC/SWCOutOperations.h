// The 36 out-operations of the sewing controller, one class per family of reported
// parameters, each named COutOp and what it observes. A class takes the sewing controller and,
// where it needs one, an object the controller provides (the combination starter, the
// function-chain securing, the length-measurement sensor callback); it handles its ids as
// COutOperation does until it is given a procedure of its own.
//
// Declared with SWC_OUT_OPERATION and its two variants. Created and owned by the operations
// registry; called on the sewing controller thread.
#pragma once

#include "sewing_production/SWC/COutOperation.h"
#include "sewing_production/SWC/SWCOutOperationsGeometry.h"
#include "sewing_production/SWC/SWCOutOperationsTools.h"

#define SWC_OUT_OPERATION(Name)                                                                    \
    class Name : public COutOperation                                                              \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(ISewingController* controller) : COutOperation(controller, #Name) {}         \
    };

#define SWC_OUT_OPERATION_WITH(Name, Type, take, getter)                                           \
    class Name : public COutOperation                                                              \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(ISewingController* controller)                                               \
            : COutOperation(controller, #Name), m_object(take(controller))                         \
        {                                                                                          \
        }                                                                                          \
        Type* getter() const { return m_object; }                                                  \
                                                                                                   \
    private:                                                                                       \
        Type* m_object;                                                                            \
    };

namespace SWC
{

SWC_OUT_OPERATION(COutOpPermanentReverseY)
SWC_OUT_OPERATION(COutOpTemporaryReverseYIsNotAllowed)
SWC_OUT_OPERATION(COutOpRepeatCount)
SWC_OUT_OPERATION_WITH(COutOpRepeatRemainder, CSwcFunctionChainSecuring, takeFunctionChainSecuring,
                       getFunctionChainSecuring)
SWC_OUT_OPERATION(COutOpSegmentChange)
SWC_OUT_OPERATION(COutOpSkipStitches)
SWC_OUT_OPERATION(COutOpToggleSingleCombiMode)
SWC_OUT_OPERATION(COutOpElementIndex)
SWC_OUT_OPERATION(COutOpRecordingFinished)
SWC_OUT_OPERATION(COutOpLMSCurrentLength)
SWC_OUT_OPERATION(COutOpInsertSecuringStitchesInSingleMode)
SWC_OUT_OPERATION_WITH(COutOpFunctionChainIsActive, CSwcFunctionChainSecuring,
                       takeFunctionChainSecuring, getFunctionChainSecuring)
SWC_OUT_OPERATION(COutOpInsertZLTSecuringStitches)
SWC_OUT_OPERATION(COutOpBackStepping)

// Keeps the length-control mode and its four switches consistent; holds the combination
// starter and the length-measurement sensor callback.
class COutOpLengthControlMode : public COutOperation
{
public:
    explicit COutOpLengthControlMode(ISewingController* controller)
        : COutOperation(controller, "COutOpLengthControlMode"),
          m_starter(takeCombinationStarter(controller)), m_sensor(takeLMSSensorCB(controller))
    {
    }
    CSwcCombinationStarter* getCombinationStarter() const { return m_starter; }
    CSwcLMSSensorCB* getLMSSensorCB() const { return m_sensor; }

private:
    CSwcCombinationStarter* m_starter;
    CSwcLMSSensorCB* m_sensor;
};

} // namespace SWC

#undef SWC_OUT_OPERATION
#undef SWC_OUT_OPERATION_WITH
