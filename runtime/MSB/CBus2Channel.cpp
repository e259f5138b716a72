/*
 * Translates three service test messages in both directions. From the bus, dispatchMsg has the
 * message pick its handle overload, which sends the typed counterpart; from a channel, a receive
 * overload wraps the content in a new bus message and posts it. Echoes are stopped separately on
 * each side, by the own-sender setting on the channel and by the origin mark on the bus, so a
 * further message type needs both.
 */
#include "runtime/MSB/CBus2Channel.h"

#include "runtime/MSB/CMsgBus.h"
#include "runtime/MSBI/CMsgPTUserConfirmed.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"

namespace MSB
{

CBus2Channel::CBus2Channel(CMsgBus* bus) : m_bus(bus)
{
    setSubscription(MSBI::CMsgSrcCommand::ID, true);
    CMsgSRCTestCommandReceiver::setOwnSender(static_cast<CMsgSRCTestCommandSender*>(this));
    setSubscription(MSBI::CMsgSrcResponse::ID, true);
    CMsgSRCTestResponseReceiver::setOwnSender(static_cast<CMsgSRCTestResponseSender*>(this));
    setSubscription(MSBI::CMsgPTUserConfirmed::ID, true);
    CMsgSRCTestUserConfirmedReceiver::setOwnSender(
        static_cast<CMsgSRCTestUserConfirmedSender*>(this));
    // Comes last, so the bus first meets a handler whose ids and own senders are set.
    m_bus->subscribeMsgHandler(this, 1);
}

CBus2Channel::~CBus2Channel()
{
    // Done while the object is still whole, because the bus calls onUnsubscribed on it.
    m_bus->unsubscribeMsgHandler(this);
}

void CBus2Channel::dispatchMsg(MSBI::IMsg& message)
{
    // What the bridge built from a typed message came from that channel: sending it back would
    // hand the channel's receivers the same message twice.
    if (message.getOrigin() == this)
        return;
    message.dispatch(*this);
}

void CBus2Channel::handle(MSBI::CMsgSrcCommand& message)
{
    CMsgSRCTestCommandSender::send(message.getCommand());
}

void CBus2Channel::handle(MSBI::CMsgSrcResponse& message)
{
    CMsgSRCTestResponseSender::send(message.getResponse());
}

void CBus2Channel::handle(MSBI::CMsgPTUserConfirmed& message)
{
    CMsgSRCTestUserConfirmedSender::send(message.getConfirmation());
}

void CBus2Channel::receive(const SRCI::CMsgSRCTestCommand& message)
{
    auto* forwarded = new MSBI::CMsgSrcCommand(message.getCommand());
    // Marked before posting, since dispatchMsg compares the origin on delivery.
    forwarded->setOrigin(this);
    m_bus->sendMsg(forwarded);
}

void CBus2Channel::receive(const SRCI::CMsgSRCTestResponse& message)
{
    auto* forwarded = new MSBI::CMsgSrcResponse(message.getResponse());
    forwarded->setOrigin(this);
    m_bus->sendMsg(forwarded);
}

void CBus2Channel::receive(const SRCI::CMsgSRCTestUserConfirmed& message)
{
    auto* forwarded = new MSBI::CMsgPTUserConfirmed(message.getConfirmation());
    forwarded->setOrigin(this);
    m_bus->sendMsg(forwarded);
}

} // namespace MSB
