// The in-operations of the stitch production that the facade and the machine functions name:
// each carries out one function when a parameter it is registered for changes, or when a key
// (through COperationAdapter) triggers it. Until the stitch production carries them out, an
// in-operation records its trigger in the sewing controller's call log ("InOp.<class>").
//
// Each class is declared in one line with SWC_IN_OPERATION. They live in the operations table
// and run on the sewing controller thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sewing_control/SWC/ASwcObject.h"

namespace SWC
{

class AInOperation : public ASwcObject
{
public:
    // The class name.
    virtual const char* getName() const = 0;
    // Carries out the function.
    virtual void trigger();
    // A new value (absolute) or a change of the value (relative) of the parameter the
    // operation is registered for.
    virtual void notifyChange(const PARI::CParameterPtr& parameter);
    virtual void notifyRelativeChange(const PARI::CParameterPtr& parameter);
};

} // namespace SWC

#define SWC_IN_OPERATION(Name)                                                                     \
    namespace SWC                                                                                  \
    {                                                                                              \
    class Name : public AInOperation                                                               \
    {                                                                                              \
    public:                                                                                        \
        const char* getName() const override { return #Name; }                                     \
    };                                                                                             \
    }

SWC_IN_OPERATION(CInOpBackSteppingPressed)
SWC_IN_OPERATION(CInOpBackSteppingReleased)
SWC_IN_OPERATION(CInOpSegmentChange)
SWC_IN_OPERATION(CInOpPatternTemporaryBreakAtEnd)
SWC_IN_OPERATION(CInOpFunctionChainSecuring)
SWC_IN_OPERATION(CInOpInsertSecuringStitchesInSingleMode)
SWC_IN_OPERATION(CInOpInsertTieUpStitches)
