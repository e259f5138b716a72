// The base of every in-operation: an observer of single parameter ids in the operations
// registry's two parameter observer registries (change requests, parameter-changed
// notifications), and the target of a machine function's adapter. By default a new value is
// written as the processor's control link of the same id, a relative change is added to the
// control link's value first, and a machine function does nothing.
//
// Owned by the operations registry; runs on the sewing controller thread (an absolute length
// reading of the length-measurement sensor may arrive on the sensor's thread).
#pragma once

#include "parameters/PARI/IParamObserver.h"
#include "sewing_production/SWC/CSwcInOutOperation.h"

namespace SWC
{

class CInOperation : public PARI::IParamObserver, public CSwcInOutOperation
{
public:
    // name is the class name, kept for the sewing controller's call log.
    explicit CInOperation(ISewingController* controller, const char* name = "CInOperation");

    // The observed parameter with its requested or published value.
    virtual void notifyChange(const PARI::CParameterPtr& parameter);
    // A change given as a difference to the control link's current value.
    virtual void notifyRelativeChange(const PARI::CParameterPtr& parameter);
    // The bound machine function fired.
    virtual void onVirtualFunction();

    // Whether a change of the pattern's X geometry may be applied now: never while a
    // combination is sewn, and while sewing otherwise only when the allowed needle-bar range
    // holds one or two entries (or was never published).
    bool isXChangeAllowed();

    const char* getName() const { return m_name; }

    // The registry's change-request dispatch reaches notifyChange, its relative dispatch
    // notifyRelativeChange.
    void receiveChangeParameter(const PARI::CParameterPtr& parameter) final;
    void receiveParameterChanged(const PARI::CParameterPtr& parameter) final;

private:
    const char* m_name;
};

} // namespace SWC
