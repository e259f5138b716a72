#include "machine_control/CCVI/ICCVMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace CCVI
{

namespace
{
std::atomic<ICCVMGR*> s_manager{nullptr};
}

ICCVMGR::~ICCVMGR()
{
    ICCVMGR* self = this;
    s_manager.compare_exchange_strong(self, nullptr);
}

void ICCVMGR::setInstance(THMI::IThreadOwner* owner)
{
    auto* manager = dynamic_cast<ICCVMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    ICCVMGR* none = nullptr;
    TCSI_ASSERT(s_manager.compare_exchange_strong(none, manager));
    if (SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
    }
}

ICCVMGR* ICCVMGR::getInstance()
{
    ICCVMGR* manager = s_manager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    }
    return manager;
}

} // namespace CCVI
