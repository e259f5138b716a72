/*
 * Looks up the message bus afresh for each call and sends one message for a step's status or a
 * sub-mode request; without a bus the message is dropped with an error trace, and the caller is
 * not told.
 */
#include "service_mode/SRC/CServiceOutputGenerator.h"

#include "runtime/MSBI/CMsgEnterProductionTestMode.h"
#include "runtime/MSBI/CMsgPTStatus.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "service_mode/SRC/SRCTraceZone.h"

namespace SRC
{

namespace
{

// The bus, or null with an error trace naming what was not sent.
MSBI::IMsgBus* findBus(const char* what)
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    if (bus == nullptr)
        traceError(std::string("CServiceOutputGenerator: no message bus for ") + what);
    return bus;
}

} // namespace

void CServiceOutputGenerator::sendPTStatus(SYMI::ESYMISubModes test, bool enabled, int32_t result)
{
    // The message is created only once a bus is found, so a missing bus leaves no object behind.
    if (MSBI::IMsgBus* bus = findBus("MsgPTStatus"))
        bus->sendMsg(new MSBI::CMsgPTStatus(test, enabled, result));
}

void CServiceOutputGenerator::requestProductionTestMode(SYMI::ESYMISubModes subMode)
{
    if (MSBI::IMsgBus* bus = findBus("MsgEnterProductionTestMode"))
        bus->sendMsg(new MSBI::CMsgEnterProductionTestMode(subMode));
}

} // namespace SRC
