// What the main shaft's script commands share to hear messages while they wait: a receiver of
// one message class that hands each message to its command, made at the command's first wait
// (on the session's thread, so the messages are handled there) and registered at its channel
// only while the command waits.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <memory>

namespace UMSI
{

template <class Msg, class Command> class TUMSCmdReceiver : public MSGI::TMsgReceiver<Msg>
{
public:
    explicit TUMSCmdReceiver(Command& command) : m_command(command) {}

    using MSGI::TMsgReceiver<Msg>::receive;
    void receive(const Msg& message) override { m_command.onMessage(message); }

private:
    Command& m_command;
};

template <class Msg, class Command> class TUMSCmdListener
{
public:
    void listen(Command& command)
    {
        if (m_receiver == nullptr)
            m_receiver = std::make_unique<TUMSCmdReceiver<Msg, Command>>(command);
        else
            m_receiver->registerAtChannel();
    }
    void stop()
    {
        if (m_receiver != nullptr)
            m_receiver->unregisterFromChannel();
    }

private:
    std::unique_ptr<TUMSCmdReceiver<Msg, Command>> m_receiver;
};

} // namespace UMSI
