/*
 * Keeps the one registered lower thread observer manager in a file-local holder that registration,
 * lookup and the destructor share.
 */
#include "sensors_inputs/LTOI/ILowerThreadObserverMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace LTOI
{

namespace
{
SYMI::TManagerInstance<ILowerThreadObserverMGR> s_instance;
}

ILowerThreadObserverMGR::~ILowerThreadObserverMGR()
{
    s_instance.forget(this);
}

void ILowerThreadObserverMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    // Callers pass only the general owner type, so the cast checks at run time that the manager
    // has this interface.
    auto* typed = dynamic_cast<ILowerThreadObserverMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no lower thread observer manager");
    s_instance.set(typed);
}

ILowerThreadObserverMGR* ILowerThreadObserverMGR::getInstance()
{
    return s_instance.get();
}

} // namespace LTOI
