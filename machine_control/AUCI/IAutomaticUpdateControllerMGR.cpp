/*
 * Keeps the registered manager in one static slot that setInstance fills, getInstance reads and
 * the manager's own destructor withdraws from.
 */
#include "machine_control/AUCI/IAutomaticUpdateControllerMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace AUCI
{

namespace
{
SYMI::TManagerInstance<IAutomaticUpdateControllerMGR> s_instance;
}

IAutomaticUpdateControllerMGR::~IAutomaticUpdateControllerMGR()
{
    s_instance.forget(this);
}

void IAutomaticUpdateControllerMGR::setInstance(THMI::IThreadOwner* owner)
{
    // Only a manager of this interface can be registered here.
    auto* manager = dynamic_cast<IAutomaticUpdateControllerMGR*>(owner);
    // A null owner fails here too, since a dynamic_cast of null gives null.
    TCSI_ASSERT(manager != nullptr);
    s_instance.set(manager);
}

IAutomaticUpdateControllerMGR* IAutomaticUpdateControllerMGR::getInstance()
{
    return s_instance.get();
}

} // namespace AUCI
