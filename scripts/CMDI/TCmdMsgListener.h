// A script command's ear for one message class while it waits: a receiver made at the first
// listen, on the session's thread (so the messages are handled there, and a script read on
// another thread makes none), registered at its channel only between listen and stop, handing
// each message to the command's onMessage.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <memory>

namespace CMDI
{

template <class Msg, class Command> class TCmdMsgListener
{
public:
    class CReceiver : public MSGI::TMsgReceiver<Msg>
    {
    public:
        explicit CReceiver(Command& command) : m_command(command) {}

        using MSGI::TMsgReceiver<Msg>::receive;
        void receive(const Msg& message) override { m_command.onMessage(message); }

    private:
        Command& m_command;
    };

    void listen(Command& command)
    {
        if (m_receiver == nullptr)
            m_receiver = std::make_unique<CReceiver>(command);
        else
            m_receiver->registerAtChannel();
    }
    void stop()
    {
        if (m_receiver != nullptr)
            m_receiver->unregisterFromChannel();
    }

private:
    std::unique_ptr<CReceiver> m_receiver;
};

} // namespace CMDI
