// The interface of the lower-thread subsystem's manager ("LTO"): the one way to the lower
// thread observer.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace LTOI
{

class ILowerThreadObserver;

class ILowerThreadObserverMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~ILowerThreadObserverMGR() override;

    // The subsystem's name and its owner name in the thread configuration.
    const char* getName() const override { return "LTO"; }
    // Null before the subsystem is created and after it has terminated.
    virtual ILowerThreadObserver* getLowerThreadObserver() = 0;

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager, one of another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static ILowerThreadObserverMGR* getInstance();
};

} // namespace LTOI
