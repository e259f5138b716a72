// The machine parameters the pattern model can be linked to without a machine behind it:
// machine control inputs (settings that stitch processing reads) and machine state outputs
// (values the processor reports), each a machine control link on its own parameter.
#pragma once

#include "parameters/PARI/CParameterIdSet.h"
#include "pattern_model/USP/USPHandles.h"

namespace PARI
{
class IParameterSet;
}

namespace USP
{

class IMachineDefaultFactory
{
public:
    virtual ~IMachineDefaultFactory() = default;

    // Clear the set, then insert every id of the kind.
    virtual void getMachineControlInputKeys(PARI::CParameterIdSet& keys) = 0;
    virtual void getMachineStateOutputKeys(PARI::CParameterIdSet& keys) = 0;
    // The shared link of the id; empty for an id of the other kind or none.
    virtual IOperandPtr getMachineControlInput(int id) = 0;
    virtual IOperandPtr getMachineStateOutput(int id) = 0;
    // Replaces both maps by links on clones of the given parameters.
    virtual void setMachineDefaults(const PARI::IParameterSet& controlInputs,
                                    const PARI::IParameterSet& stateOutputs) = 0;
    // Replaces both maps by the built-in defaults.
    virtual void initialize() = 0;
};

} // namespace USP
