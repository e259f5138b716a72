/*
 * Asks the manager for the bus on each call, so no pointer is kept here.
 */
#include "ui_embroidery/UICEby/UICEbyModuleBus.h"

#include "runtime/MSBI/IMsgBusMGR.h"

namespace UICEby
{

MSBI::IMsgBus* getModuleBus()
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    return manager != nullptr ? manager->getMsgBus() : nullptr;
}

} // namespace UICEby
