#include "service_mode/SRCI/ISRCMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SRCI
{

namespace
{
SYMI::TManagerInstance<ISRCMGR> s_instance;
}

ISRCMGR::~ISRCMGR()
{
    s_instance.forget(this);
}

void ISRCMGR::setInstance(THMI::IThreadOwner* owner)
{
    // Only a manager of this interface can be registered here.
    auto* manager = dynamic_cast<ISRCMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    s_instance.set(manager);
}

ISRCMGR* ISRCMGR::getInstance()
{
    return s_instance.get();
}

} // namespace SRCI
