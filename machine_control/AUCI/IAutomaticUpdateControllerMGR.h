// The interface of an automatic-update controller's manager ("AUC"). This machine has none:
// nothing sets an instance, so getInstance answers null and the start-up investigation goes
// on without it.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace AUCI
{

class IAUCPreferredModeCB;

// The controller behind the manager: asked once for its preferred start mode, it answers
// through the callback, at once or later.
class IAutomaticUpdateController
{
public:
    virtual ~IAutomaticUpdateController() = default;
    virtual void getPreferredMode(IAUCPreferredModeCB* callback) = 0;
};

class IAutomaticUpdateControllerMGR : public SYMI::ISubSystemMGR
{
public:
    ~IAutomaticUpdateControllerMGR() override;
    const char* getName() const override { return "AUC"; }

    virtual IAutomaticUpdateController* getAutomaticUpdateController() = 0;

    // As MACI::IMachineControllerMGR.
    static void setInstance(THMI::IThreadOwner* manager);
    static IAutomaticUpdateControllerMGR* getInstance();
};

} // namespace AUCI
