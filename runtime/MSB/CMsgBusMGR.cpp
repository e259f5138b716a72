/*
 * Creates, starts and ends the bus, steering it by events once it is built. The bus pointer is
 * atomic, and whoever exchanges it for null does the ending, so doTerminate and the destructor
 * never both end the same bus; after that getMsgBus returns null.
 */
#include "runtime/MSB/CMsgBusMGR.h"

#include "runtime/MSB/CMsgBus.h"
#include "runtime/MSB/MSBEvents.h"
#include "runtime/MSBI/CMsgAppModeStarted.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSB
{

void CMsgBusMGR::create()
{
    auto* manager = new CMsgBusMGR();
    SYMI::registerThreadOwner(manager);
    MSBI::IMsgBusMGR::setInstance(manager);
}

CMsgBusMGR::~CMsgBusMGR()
{
    // The framework deletes the bus on its thread once the behaviour has ended.
    if (CMsgBus* bus = m_bus.exchange(nullptr))
    {
        // If the event is refused, the bus is ended directly.
        if (!bus->send(new evMSBTerminate()))
            bus->terminate();
    }
}

void CMsgBusMGR::doCreateSubSystem()
{
    m_bus.store(new CMsgBus(getThread()));
}

void CMsgBusMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    CMsgBus* bus = m_bus.load();
    // The behaviour has to run first, as evInitializeMSB only has a transition out of
    // Uninitialized.
    if (bus != nullptr && bus->startBehavior())
        TCSI_ASSERT(bus->send(new evInitializeMSB()));
    else
        token.get()->fail();
}

void CMsgBusMGR::doStart()
{
    if (CMsgBus* bus = m_bus.load())
        bus->sendMsg(new MSBI::CMsgAppModeStarted(getRunMode(), getSubMode()));
}

void CMsgBusMGR::doTerminate()
{
    CMsgBus* bus = m_bus.exchange(nullptr);
    if (bus != nullptr)
        TCSI_ASSERT(bus->send(new evMSBTerminate()));
}

MSBI::IMsgBus* CMsgBusMGR::getMsgBus() const
{
    return m_bus.load();
}

} // namespace MSB
