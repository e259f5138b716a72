// The processor's observer of control links: each notification about a parameter id goes to the
// operations registry's handler of the same kind (onCLChangeRange ... onCLExitScope).
//
// Installed by the sewing controller with the processor's addObservedControlInput; called on
// the sewing controller thread.
#pragma once

#include "sewing_production/SWC/AOperationsObserver.h"

namespace SWC
{

class CControlInputCB : public AOperationsObserver
{
public:
    CControlInputCB() : AOperationsObserver("ControlInputCB") {}

    void changeRange(int parameterId) override;
    void changeScope(int parameterId) override;
    void changeValue(int parameterId) override;
    void enterScope(int parameterId) override;
    void exitScope(int parameterId) override;
};

} // namespace SWC
