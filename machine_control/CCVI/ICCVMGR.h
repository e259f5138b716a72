// The interface of the condition-checking subsystem's manager ("CCV"), implemented by the
// condition manager.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace CCVI
{

class ICCVMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~ICCVMGR() override;
    const char* getName() const override { return "CCV"; }

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static ICCVMGR* getInstance();
};

} // namespace CCVI
