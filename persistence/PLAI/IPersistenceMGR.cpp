#include "persistence/PLAI/IPersistenceMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace PLAI {

namespace {
std::atomic<IPersistenceMGR*> s_persistenceManager{nullptr};
}

IPersistenceMGR::~IPersistenceMGR()
{
    IPersistenceMGR* self = this;
    s_persistenceManager.compare_exchange_strong(self, nullptr);
}

void IPersistenceMGR::setInstance(THMI::IThreadOwner* owner)
{
    auto* manager = dynamic_cast<IPersistenceMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    IPersistenceMGR* none = nullptr;
    TCSI_ASSERT(s_persistenceManager.compare_exchange_strong(none, manager));
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

IPersistenceMGR* IPersistenceMGR::getInstance()
{
    IPersistenceMGR* manager = s_persistenceManager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

} // namespace PLAI
