// The bridge between the message bus and the typed channels of the three service test
// messages: a command, response or user confirmation that arrives on one side is sent again on
// the other, so the user interface, scripts and the service subsystem see the same traffic.
//
// Channel to bus: the bridge's receivers take the typed messages on the bus thread (the thread
// that built the bridge), build the bus message, mark themselves as its origin and send it on
// the bus. Bus to channel: the bridge is a handler of ids 16, 17 and 43, offered each message
// after every other handler of its priority; it sends the typed message through its own
// sender. Each conversion happens exactly once: the receivers never get what the bridge's own
// senders sent, and the handler skips bus messages the bridge itself built. Everything runs on
// the bus thread. Made and deleted by the bus.
#pragma once

#include "runtime/MSBI/CMsgHandler.h"
#include "service_mode/SRCI/CMsgSRCTestCommand.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"

namespace MSB
{

class CMsgBus;

class CBus2Channel : public MSBI::CMsgHandler,
                     public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver,
                     public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender,
                     public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver,
                     public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
                     public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
                     public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender
{
public:
    // On the bus thread, inside the bus's constructor: registers at the three channels and
    // subscribes at the bus with priority 1.
    explicit CBus2Channel(CMsgBus* bus);
    // Unsubscribes from the bus; the receivers leave their channels.
    ~CBus2Channel() override;

    const char* getName() const override { return "CBus2Channel"; }
    // Handles at once, on the bus thread, inside the bus's walk.
    void dispatchMsg(MSBI::IMsg& message) override;

    void handle(MSBI::CMsgSrcCommand& message) override;
    void handle(MSBI::CMsgSrcResponse& message) override;
    void handle(MSBI::CMsgPTUserConfirmed& message) override;

    void receive(const SRCI::CMsgSRCTestCommand& message) override;
    void receive(const SRCI::CMsgSRCTestResponse& message) override;
    void receive(const SRCI::CMsgSRCTestUserConfirmed& message) override;

private:
    using MSBI::CMsgHandler::handle;
    using CMsgSRCTestCommandReceiver = SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver;
    using CMsgSRCTestCommandSender = SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender;
    using CMsgSRCTestResponseReceiver = SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver;
    using CMsgSRCTestResponseSender = SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender;
    using CMsgSRCTestUserConfirmedReceiver =
        SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver;
    using CMsgSRCTestUserConfirmedSender =
        SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender;

    CMsgBus* m_bus;
};

} // namespace MSB
