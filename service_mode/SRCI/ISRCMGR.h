// The interface of the service subsystem's manager ("SRC"). Until the service subsystem
// registers one, getInstance answers null and the start-up investigation goes on without it.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace SRCI
{

class IPTCModeChecker;

class ISRCMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~ISRCMGR() override;
    const char* getName() const override { return "SRC"; }

    virtual IPTCModeChecker* getServiceModeMaster() = 0;

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    static ISRCMGR* getInstance();
};

} // namespace SRCI
