#include "embroidery/EMMI/IEmbroideryModuleMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace EMMI
{

namespace
{
std::atomic<IEmbroideryModuleMGR*> s_embroideryModuleManager{nullptr};
}

IEmbroideryModuleMGR::~IEmbroideryModuleMGR()
{
    IEmbroideryModuleMGR* self = this;
    s_embroideryModuleManager.compare_exchange_strong(self, nullptr);
}

void IEmbroideryModuleMGR::setInstance(THMI::IThreadOwner* owner)
{
    // Only a manager of this interface can be registered here.
    auto* manager = dynamic_cast<IEmbroideryModuleMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    IEmbroideryModuleMGR* none = nullptr;
    TCSI_ASSERT(s_embroideryModuleManager.compare_exchange_strong(none, manager));
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

IEmbroideryModuleMGR* IEmbroideryModuleMGR::getInstance()
{
    IEmbroideryModuleMGR* manager = s_embroideryModuleManager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

} // namespace EMMI
