// The interface under which the machine controller's manager ("MAC") registers with the system
// manager, and through which others reach its mode master.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace MACI
{

class IMachineController;

class IMachineControllerMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IMachineControllerMGR() override;
    const char* getName() const override { return "MAC"; }

    virtual IMachineController* getMachineController() = 0;

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager, one of another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IMachineControllerMGR* getInstance();
};

} // namespace MACI
