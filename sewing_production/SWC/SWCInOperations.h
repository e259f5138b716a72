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
#include "sewing_production/SWC/SWCInOperationsSewing.h"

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

SWC_IN_OPERATION(CInOpScaleXY)
SWC_IN_OPERATION(CInOpOffsetX)
SWC_IN_OPERATION(CInOpElongation)
SWC_IN_OPERATION(CInOpMirrorHorizontal)
SWC_IN_OPERATION(CInOpPatternTaperingLength)
SWC_IN_OPERATION(CInOpPatternCuttingSpaceWidth)
SWC_IN_OPERATION(CInOpChangePatternOffset)
SWC_IN_OPERATION(CInOpOrientationAngle)
SWC_IN_OPERATION(CInOpAllowedNeedleBarRange)

} // namespace SWC

#undef SWC_IN_OPERATION
#undef SWC_IN_OPERATION_WITH_STARTER
