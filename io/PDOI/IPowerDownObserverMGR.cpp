/*
 * Keeps the one registered manager in a holder local to this source; registration narrows the
 * thread-owner pointer with a checked cast, and the destructor takes its own object out again.
 */
#include "io/PDOI/IPowerDownObserverMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PDOI
{

namespace
{
SYMI::TManagerInstance<IPowerDownObserverMGR> s_instance;
}

IPowerDownObserverMGR::~IPowerDownObserverMGR()
{
    s_instance.forget(this);
}

void IPowerDownObserverMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    auto* typed = dynamic_cast<IPowerDownObserverMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no power-down observer manager");
    s_instance.set(typed);
}

IPowerDownObserverMGR* IPowerDownObserverMGR::getInstance()
{
    return s_instance.get();
}

} // namespace PDOI
