#include "machine_control/CCVI/ICCVMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace CCVI
{

namespace
{
SYMI::TManagerInstance<ICCVMGR> s_instance;
}

ICCVMGR::~ICCVMGR()
{
    s_instance.forget(this);
}

void ICCVMGR::setInstance(THMI::IThreadOwner* owner)
{
    // Only a manager of this interface can be registered here.
    auto* manager = dynamic_cast<ICCVMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    s_instance.set(manager);
}

ICCVMGR* ICCVMGR::getInstance()
{
    return s_instance.get();
}

} // namespace CCVI
