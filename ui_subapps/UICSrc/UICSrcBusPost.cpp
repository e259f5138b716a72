#include "ui_subapps/UICSrc/UICSrcBusPost.h"

#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"

namespace UICSrc
{

bool postOnBus(MSBI::IMsg* message)
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    if (bus == nullptr)
    {
        message->deleteMsg();
        return false;
    }
    bus->sendMsg(message);
    return true;
}

} // namespace UICSrc
