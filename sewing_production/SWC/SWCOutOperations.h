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
#include "sewing_production/SWC/SWCOutOperationsSewing.h"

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

SWC_OUT_OPERATION(COutOpScaleXY)
SWC_OUT_OPERATION(COutOpSewingSpeed)
SWC_OUT_OPERATION(COutOpSewingToolNotification)
SWC_OUT_OPERATION(COutOpThreadTension)
SWC_OUT_OPERATION(COutOpTieUpStrategy)
SWC_OUT_OPERATION(COutOpThreadTensionStrategy)
SWC_OUT_OPERATION(COutOpThreadTensionStrategyDirectionalSewing)
SWC_OUT_OPERATION(COutOpPresserFootPressure)
SWC_OUT_OPERATION(COutOpRestrictedRangeX)
SWC_OUT_OPERATION(COutOpCuttingSpace)
SWC_OUT_OPERATION_WITH(COutOpMirrorHorizontal, CSwcCombinationStarter, takeCombinationStarter,
                       getCombinationStarter)
SWC_OUT_OPERATION_WITH(COutOpMirrorVertical, CSwcCombinationStarter, takeCombinationStarter,
                       getCombinationStarter)
SWC_OUT_OPERATION(COutOpElongation)
SWC_OUT_OPERATION(COutOpPatternNeedsFeedDogInactive)
SWC_OUT_OPERATION(COutOpOrientationAngle)
SWC_OUT_OPERATION(COutOpUpperFeedY)
SWC_OUT_OPERATION(COutOpPatternTaperingLength)
SWC_OUT_OPERATION(COutOpPatternCuttingSpaceWidth)
SWC_OUT_OPERATION(COutOpBalanceX)
SWC_OUT_OPERATION(COutOpChangePatternOffset)

// Refreshes the current stitch and the snapshot: of the current pattern (whole false), or with
// no particular pattern (whole true).
class COutOpUpdateSnapShot : public COutOperation
{
public:
    COutOpUpdateSnapShot(ISewingController* controller, bool whole)
        : COutOperation(controller, "COutOpUpdateSnapShot"), m_whole(whole)
    {
    }
    bool isWhole() const { return m_whole; }

private:
    bool m_whole;
};

} // namespace SWC

#undef SWC_OUT_OPERATION
#undef SWC_OUT_OPERATION_WITH
