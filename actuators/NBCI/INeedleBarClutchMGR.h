// The interface under which the needle bar clutch's manager ("NBC") registers with the system
// manager. Others reach the clutch only through the NBCI messages.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace NBCI
{

class INeedleBarClutch;

class INeedleBarClutchMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~INeedleBarClutchMGR() override;
    const char* getName() const override { return "NBC"; }

    // The clutch's statechart, or null while there is none.
    virtual INeedleBarClutch* getNeedleBarClutch() const = 0;

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager, one of another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static INeedleBarClutchMGR* getInstance();
};

} // namespace NBCI
