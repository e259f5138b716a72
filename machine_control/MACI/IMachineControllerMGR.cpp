/*
 * Keeps the one registered manager of this interface in a file-local holder: setInstance fills it
 * after a checked cast, getInstance reads it, and the destructor takes a dying manager out so that
 * no stale pointer stays.
 */
#include "machine_control/MACI/IMachineControllerMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MACI
{

namespace
{
SYMI::TManagerInstance<IMachineControllerMGR> s_instance;
}

IMachineControllerMGR::~IMachineControllerMGR()
{
    s_instance.forget(this);
}

void IMachineControllerMGR::setInstance(THMI::IThreadOwner* owner)
{
    // Only a manager of this interface can be registered here.
    auto* manager = dynamic_cast<IMachineControllerMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    s_instance.set(manager);
}

IMachineControllerMGR* IMachineControllerMGR::getInstance()
{
    return s_instance.get();
}

} // namespace MACI
