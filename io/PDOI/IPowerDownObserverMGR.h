// The interface of the power-down observation subsystem's manager ("PDO"). This machine has no
// such manager: its users look for one with getInstance and do without when there is none.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace PDOI
{

class IPowerDownObserver;

class IPowerDownObserverMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IPowerDownObserverMGR() override;
    const char* getName() const override { return "PDO"; }

    // The observer that participants register with.
    virtual IPowerDownObserver* getPowerDownObserver() = 0;

    // Keeps the manager and registers it with the system manager. A null manager, one of
    // another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IPowerDownObserverMGR* getInstance();
};

} // namespace PDOI
