// The processor's observer of state outputs: each notification about a parameter id goes to the
// operations registry's handler of the same kind (onSOChangeRange ... onSOExitScope).
//
// Installed by the sewing controller with the processor's addObservedStateOutput; called on
// the sewing controller thread.
#pragma once

#include "pattern_model/USP/IParameterObserver.h"
#include "sewing_control/SWC/ASwcObject.h"

namespace SWC
{

class CSwcOperations;

class CStateOutputCB : public USP::IParameterObserver, public ASwcObject
{
public:
    // A notification before the registry is set is a broken invariant.
    void changeRange(int parameterId) override;
    void changeScope(int parameterId) override;
    void changeValue(int parameterId) override;
    void enterScope(int parameterId) override;
    void exitScope(int parameterId) override;

    void setOperations(CSwcOperations* operations);
    CSwcOperations* getOperations() const { return m_operations; }

private:
    CSwcOperations& operations() const;

    CSwcOperations* m_operations = nullptr;
};

} // namespace SWC
