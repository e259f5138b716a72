#include "machine_control/AUCI/IAutomaticUpdateControllerMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace AUCI
{

namespace
{
std::atomic<IAutomaticUpdateControllerMGR*> s_manager{nullptr};
}

IAutomaticUpdateControllerMGR::~IAutomaticUpdateControllerMGR()
{
    IAutomaticUpdateControllerMGR* self = this;
    s_manager.compare_exchange_strong(self, nullptr);
}

void IAutomaticUpdateControllerMGR::setInstance(THMI::IThreadOwner* owner)
{
    auto* manager = dynamic_cast<IAutomaticUpdateControllerMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    IAutomaticUpdateControllerMGR* none = nullptr;
    TCSI_ASSERT(s_manager.compare_exchange_strong(none, manager));
    if (SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
    }
}

IAutomaticUpdateControllerMGR* IAutomaticUpdateControllerMGR::getInstance()
{
    IAutomaticUpdateControllerMGR* manager = s_manager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    }
    return manager;
}

} // namespace AUCI
