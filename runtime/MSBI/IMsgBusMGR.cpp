/*
 * Registers, looks up and forgets the bus manager through one file-local holder that these
 * functions share.
 */
#include "runtime/MSBI/IMsgBusMGR.h"

#include "runtime/SYMI/TManagerInstance.h"

namespace MSBI
{

namespace
{
SYMI::TManagerInstance<IMsgBusMGR> s_msgBusManager;
}

IMsgBusMGR::~IMsgBusMGR()
{
    s_msgBusManager.forget(this);
}

void IMsgBusMGR::setInstance(IMsgBusMGR* manager)
{
    s_msgBusManager.set(manager);
}

IMsgBusMGR* IMsgBusMGR::getInstance()
{
    return s_msgBusManager.get();
}

IMsgBus* IMsgBusMGR::findMsgBus()
{
    IMsgBusMGR* manager = s_msgBusManager.find();
    // Null means either no manager or a manager without a bus.
    return manager != nullptr ? manager->getMsgBus() : nullptr;
}

} // namespace MSBI
