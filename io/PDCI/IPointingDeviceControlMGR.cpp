/*
 * Keeps the manager in one file-local slot that setInstance fills, getInstance reads and the
 * manager's own destructor clears.
 */
#include "io/PDCI/IPointingDeviceControlMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PDCI
{

namespace
{
SYMI::TManagerInstance<IPointingDeviceControlMGR> s_instance;
}

IPointingDeviceControlMGR::~IPointingDeviceControlMGR()
{
    s_instance.forget(this);
}

void IPointingDeviceControlMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    // The cast gives null for a manager of another interface, so the next assertion catches it
    // before it is stored.
    auto* typed = dynamic_cast<IPointingDeviceControlMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no pointing-device control manager");
    s_instance.set(typed);
}

IPointingDeviceControlMGR* IPointingDeviceControlMGR::getInstance()
{
    return s_instance.get();
}

} // namespace PDCI
