#include "serialisation/EXMI/IExmMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace EXMI
{

namespace
{
std::atomic<IExmMGR*> s_exmManager{nullptr};
}

IExmMGR::~IExmMGR()
{
    IExmMGR* self = this;
    s_exmManager.compare_exchange_strong(self, nullptr);
}

void IExmMGR::setInstance(IExmMGR* manager)
{
    TCSI_ASSERT(manager != nullptr);
    IExmMGR* none = nullptr;
    TCSI_ASSERT_TEXT(s_exmManager.compare_exchange_strong(none, manager), "second exception manager");
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

IExmMGR* IExmMGR::getInstance()
{
    IExmMGR* manager = s_exmManager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

IExmMGR* IExmMGR::findInstance()
{
    return s_exmManager.load();
}

} // namespace EXMI
