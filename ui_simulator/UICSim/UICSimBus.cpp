/*
 * Looks up the bus manager, then its bus, and traces an error when either is missing, so callers
 * need only a null check.
 */
#include "ui_simulator/UICSim/UICSimBus.h"

#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_simulator/UICSim/UICSimTraceZone.h"

namespace UICSim
{

MSBI::IMsgBus* findPanelBus(const char* messageName)
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    if (bus == nullptr)
        traceNoMessageBus(messageName);
    return bus;
}

} // namespace UICSim
