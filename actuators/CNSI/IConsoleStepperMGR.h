// The interface under which the console stepper's manager ("CNS") registers with the system
// manager. Scripts reach the console stepper only through the CNSI messages and commands; the
// handler asks the interface for the manager's thread.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace CNSI
{

class IConsoleStepperMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IConsoleStepperMGR() override;
    const char* getName() const override { return "CNS"; }

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager, one of another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IConsoleStepperMGR* getInstance();
};

} // namespace CNSI
