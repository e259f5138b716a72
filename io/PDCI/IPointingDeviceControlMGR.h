// The interface of the pointing-device control subsystem's manager ("PDC"). This machine has no
// such manager: its users look for one with getInstance and do without when there is none.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace PDCI
{

class ITouchControl;

class IPointingDeviceControlMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IPointingDeviceControlMGR() override;
    const char* getName() const override { return "PDC"; }

    // The touch control that the calibrate-touch action drives; null when there is none.
    virtual ITouchControl* getTouchControl() = 0;

    // Keeps the manager and registers it with the system manager. A null manager, one of
    // another interface or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IPointingDeviceControlMGR* getInstance();
};

} // namespace PDCI
