// What the processor's two observers (control links, state outputs) share: the operations
// registry they forward every notification to. A notification before the registry is set is a
// broken invariant.
//
// Set by the sewing controller; used on the sewing controller thread.
#pragma once

#include "pattern_model/USP/IParameterObserver.h"
#include "sewing_control/SWC/ASwcObject.h"

namespace SWC
{

class CSwcOperations;

class AOperationsObserver : public USP::IParameterObserver, public ASwcObject
{
public:
    void setOperations(CSwcOperations* operations);
    CSwcOperations* getOperations() const { return m_operations; }

protected:
    // name: how the observer is called in the call log ("ControlInputCB").
    explicit AOperationsObserver(const char* name) : m_name(name) {}
    CSwcOperations& operations() const;

private:
    const char* m_name;
    CSwcOperations* m_operations = nullptr;
};

} // namespace SWC
