/*
 * Keeps a handler's subscriptions as bits of one atomic word and adds or removes the handler at
 * the bus. accepts takes a message when its own bit or the all-messages bit is set. The registered
 * flag tells the destructor whether an unsubscribe is still due.
 */
#include "runtime/MSBI/CMsgHandler.h"

#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSBI
{

CMsgHandler::~CMsgHandler()
{
    if (!m_registered.load())
        return;
    // A null bus is tolerated here, while unregisterFromMsgBus asserts that there is one.
    if (IMsgBus* bus = IMsgBusMGR::findMsgBus())
        bus->unsubscribeMsgHandler(this);
}

bool CMsgHandler::acceptsId(int id) const
{
    TCSI_ASSERT(id >= 0 && id < ID_COUNT);
    const uint64_t set = m_subscriptions.load(std::memory_order_relaxed);
    // With only id 3 subscribed the set is 8: id 3 passes, id 4 does not.
    return (set & (uint64_t{1} << id)) != 0 || (set & (uint64_t{1} << ALL_MESSAGES)) != 0;
}

bool CMsgHandler::accepts(const IMsg& message) const
{
    return acceptsId(message.getId());
}

void CMsgHandler::setSubscription(int id, bool on)
{
    TCSI_ASSERT(id >= 0 && id < ID_COUNT);
    // The 1 is widened to 64 bits first, as ids reach 49.
    if (on)
        m_subscriptions.fetch_or(uint64_t{1} << id);
    else
        m_subscriptions.fetch_and(~(uint64_t{1} << id));
}

void CMsgHandler::registerAtMsgBus(int priority)
{
    IMsgBusMGR* manager = IMsgBusMGR::getInstance();
    IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    TCSI_ASSERT(bus != nullptr);
    m_registered.store(true);
    bus->subscribeMsgHandler(this, priority);
}

void CMsgHandler::unregisterFromMsgBus()
{
    IMsgBusMGR* manager = IMsgBusMGR::getInstance();
    IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    TCSI_ASSERT(bus != nullptr);
    m_registered.store(false);
    bus->unsubscribeMsgHandler(this);
}

} // namespace MSBI
