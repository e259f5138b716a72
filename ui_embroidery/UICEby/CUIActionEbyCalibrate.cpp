/*
 * Sends a calibration message over the message bus when executed, and resolves only if that bus
 * can be reached.
 */
#include "ui_embroidery/UICEby/CUIActionEbyCalibrate.h"

#include "runtime/MSBI/CMsgEbyCalibrate.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"

namespace UICEby
{

namespace
{
MSBI::IMsgBus* bus()
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    return manager != nullptr ? manager->getMsgBus() : nullptr;
}
} // namespace

void CUIActionEbyCalibrate::doExecute(int)
{
    // Without a bus, nothing is sent or reported.
    if (MSBI::IMsgBus* messageBus = bus())
        messageBus->sendMsg(new MSBI::CMsgEbyCalibrate());
}

bool CUIActionEbyCalibrate::resolveRelations()
{
    // The pointer is not kept; doExecute fetches it again.
    return bus() != nullptr;
}

} // namespace UICEby
