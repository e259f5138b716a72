// The interface under which the presser foot pressure's manager ("PFP") registers with the
// system manager. Others reach the presser foot only through the PFPI messages and the foot's
// parameters; the stepper handler asks the interface for the manager's thread.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace PFPI
{

class IPresserFootPressureMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IPresserFootPressureMGR() override;
    const char* getName() const override { return "PFP"; }

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager, one of another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IPresserFootPressureMGR* getInstance();
};

} // namespace PFPI
