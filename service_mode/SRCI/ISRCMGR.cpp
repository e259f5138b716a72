#include "service_mode/SRCI/ISRCMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace SRCI
{

namespace
{
std::atomic<ISRCMGR*> s_manager{nullptr};
}

ISRCMGR::~ISRCMGR()
{
    ISRCMGR* self = this;
    s_manager.compare_exchange_strong(self, nullptr);
}

void ISRCMGR::setInstance(THMI::IThreadOwner* owner)
{
    auto* manager = dynamic_cast<ISRCMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    ISRCMGR* none = nullptr;
    TCSI_ASSERT(s_manager.compare_exchange_strong(none, manager));
    if (SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
    }
}

ISRCMGR* ISRCMGR::getInstance()
{
    ISRCMGR* manager = s_manager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    }
    return manager;
}

} // namespace SRCI
