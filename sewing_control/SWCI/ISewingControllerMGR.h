// The sewing controller's manager as the rest of the machine reaches it ("SWC", priority 13):
// the boot phases and run-mode entries of a subsystem manager, and four questions about the
// sewing controller's mode. The manager runs on the sewing controller thread, which its
// thread-owner registration gives it; the four queries may be asked from any thread.
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "runtime/SYMI/ISubSystemMGR.h"

namespace SWCI
{

class ISewingControllerMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~ISewingControllerMGR() override;

    const char* getName() const override { return "SWC"; }

    // True from the start of a sewing mode until that mode is left.
    virtual bool isInSewingMode() = 0;
    // True while the sewing controller is silent.
    virtual bool isSilent() = 0;
    // Whether the coming mode makes a sewing controller that is sewing fall silent.
    virtual bool isSilentSubMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) = 0;
    // Whether the coming mode lets a silent sewing controller sew again.
    virtual bool isSewingSubMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) = 0;

    // Keeps the manager and registers it with the system manager. A null manager or a second
    // registration is a broken invariant.
    static void setInstance(ISewingControllerMGR* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static ISewingControllerMGR* getInstance();
};

} // namespace SWCI
