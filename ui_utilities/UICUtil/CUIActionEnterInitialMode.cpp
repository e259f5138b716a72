#include "ui_utilities/UICUtil/CUIActionEnterInitialMode.h"

#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"

namespace UICUtil
{

void CUIActionEnterInitialMode::doExecute(int)
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    if (bus != nullptr)
        bus->sendMsg(new MSBI::CMsgEnterInitialMode());
}

bool CUIActionEnterInitialMode::createThings()
{
    addRef();
    return UICI::IUIThing::createThings();
}

void CUIActionEnterInitialMode::terminate()
{
    UICI::IUIThing::terminate();
    release();
}

} // namespace UICUtil
