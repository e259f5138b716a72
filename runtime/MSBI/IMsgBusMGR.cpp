#include "runtime/MSBI/IMsgBusMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace MSBI
{

namespace
{
std::atomic<IMsgBusMGR*> s_msgBusManager{nullptr};
}

IMsgBusMGR::~IMsgBusMGR()
{
    IMsgBusMGR* self = this;
    s_msgBusManager.compare_exchange_strong(self, nullptr);
}

void IMsgBusMGR::setInstance(IMsgBusMGR* manager)
{
    TCSI_ASSERT(manager != nullptr);
    IMsgBusMGR* none = nullptr;
    TCSI_ASSERT(s_msgBusManager.compare_exchange_strong(none, manager));
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

IMsgBusMGR* IMsgBusMGR::getInstance()
{
    IMsgBusMGR* manager = s_msgBusManager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

IMsgBus* IMsgBusMGR::findMsgBus()
{
    IMsgBusMGR* manager = s_msgBusManager.load();
    return manager != nullptr ? manager->getMsgBus() : nullptr;
}

} // namespace MSBI
