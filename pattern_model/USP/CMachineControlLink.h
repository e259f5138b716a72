// A control link on a machine default parameter (made by the machine default factory and the
// processor). Like every link it has no stored form.
#pragma once

#include "pattern_model/USP/CControlLink.h"

namespace USP
{

class CMachineControlLink : public CControlLink
{
public:
    CMachineControlLink() = default;
    explicit CMachineControlLink(const PARI::CParameterHandle& parameter) : CControlLink(parameter)
    {
    }

    const char* getName() const override { return "MachineControlOperation"; }
    const std::string& getDescription() override;
    int getOperationType() const override { return OT_MACHINE_CONTROL_LINK; }
    IOperandPtr clone() const override;
};

} // namespace USP
