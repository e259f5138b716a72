#include "ui_utilities/UICUtil/CUIActionEnterInitialMode.h"

#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_utilities/UICUtil/UICUtilMsgBus.h"

namespace UICUtil
{

void CUIActionEnterInitialMode::doExecute(int)
{
    if (MSBI::IMsgBus* bus = findMsgBus())
        bus->sendMsg(new MSBI::CMsgEnterInitialMode());
}

} // namespace UICUtil
