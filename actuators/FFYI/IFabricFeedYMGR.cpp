/*
 * Keeps the one registered fabric feed manager in a holder private to this code; setInstance fills
 * it and the destructor empties it.
 */
#include "actuators/FFYI/IFabricFeedYMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace FFYI
{

namespace
{
SYMI::TManagerInstance<IFabricFeedYMGR> s_instance;
}

IFabricFeedYMGR::~IFabricFeedYMGR()
{
    s_instance.forget(this);
}

void IFabricFeedYMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    // The cast gives null for a manager of another interface, which the next check reports.
    auto* typed = dynamic_cast<IFabricFeedYMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no fabric feed manager");
    s_instance.set(typed);
}

IFabricFeedYMGR* IFabricFeedYMGR::getInstance()
{
    return s_instance.get();
}

} // namespace FFYI
