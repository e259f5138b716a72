// The processor's observer of state outputs: each notification about a parameter id goes to the
// operations registry's handler of the same kind (onSOChangeRange ... onSOExitScope).
//
// Installed by the sewing controller with the processor's addObservedStateOutput; called on
// the sewing controller thread.
#pragma once

#include "sewing_production/SWC/AOperationsObserver.h"

namespace SWC
{

class CStateOutputCB : public AOperationsObserver
{
public:
    CStateOutputCB() : AOperationsObserver("StateOutputCB") {}

    void changeRange(int parameterId) override;
    void changeScope(int parameterId) override;
    void changeValue(int parameterId) override;
    void enterScope(int parameterId) override;
    void exitScope(int parameterId) override;
};

} // namespace SWC
