#include "machine_control/MACI/IMachineControllerMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace MACI
{

namespace
{
std::atomic<IMachineControllerMGR*> s_manager{nullptr};
}

IMachineControllerMGR::~IMachineControllerMGR()
{
    IMachineControllerMGR* self = this;
    s_manager.compare_exchange_strong(self, nullptr);
}

void IMachineControllerMGR::setInstance(THMI::IThreadOwner* owner)
{
    auto* manager = dynamic_cast<IMachineControllerMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    IMachineControllerMGR* none = nullptr;
    TCSI_ASSERT(s_manager.compare_exchange_strong(none, manager));
    if (SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
    }
}

IMachineControllerMGR* IMachineControllerMGR::getInstance()
{
    IMachineControllerMGR* manager = s_manager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    }
    return manager;
}

} // namespace MACI
