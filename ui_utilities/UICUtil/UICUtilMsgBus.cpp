/*
 * Asks the bus manager anew on each call and caches no pointer.
 */
#include "ui_utilities/UICUtil/UICUtilMsgBus.h"

#include "runtime/MSBI/IMsgBusMGR.h"

namespace UICUtil
{

MSBI::IMsgBus* findMsgBus()
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    return manager != nullptr ? manager->getMsgBus() : nullptr;
}

} // namespace UICUtil
