// The interface of the key input control's subsystem manager ("KIC"): the one way to the
// control that turns the simulator panel's keys into key messages.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace KICI
{

class IKeyInputControl;

class IKeyInputControlMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IKeyInputControlMGR() override;

    const char* getName() const override { return "KIC"; }
    // The control, or null before the subsystem is created and after it has terminated.
    virtual IKeyInputControl* getKeyInputControl() = 0;

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(IKeyInputControlMGR* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IKeyInputControlMGR* getInstance();
};

} // namespace KICI
