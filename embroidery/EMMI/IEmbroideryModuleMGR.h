// The interface of the embroidery module's subsystem manager ("EMM"). The module itself, the
// motorised carriage that moves the hoop, is supplied behind this interface; the system holds no
// implementation, so getInstance answers null unless a module's manager registered itself. The
// start-up mode investigation asks the module state only when a manager and its module exist.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace EMMI
{

// The module a manager drives; nothing of it is known here.
class IEmbroideryModule
{
public:
    virtual ~IEmbroideryModule() = default;
};

class IEmbroideryModuleMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IEmbroideryModuleMGR() override;

    const char* getName() const override { return "EMM"; }
    // The module the manager drives; none by default.
    virtual IEmbroideryModule* getEmbroideryModule() { return nullptr; }

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the relation to the system manager while it
    // orders the boot.
    static IEmbroideryModuleMGR* getInstance();
};

} // namespace EMMI
