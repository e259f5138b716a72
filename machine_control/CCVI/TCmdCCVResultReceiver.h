// The receiver a condition command switches on while it waits: hands each message of its class
// to the command on the command's (the session's) thread. Made by the command's first
// execution, so it belongs to the session's thread; made off the channel.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace CCVI
{

template <class Msg, class Command> class TCmdCCVResultReceiver : public MSGI::TMsgReceiver<Msg>
{
public:
    explicit TCmdCCVResultReceiver(Command* command) : m_command(command)
    {
        this->unregisterFromChannel();
    }

    void setOn(bool on) { on ? this->registerAtChannel() : this->unregisterFromChannel(); }

    using MSGI::TMsgReceiver<Msg>::receive;
    void receive(const Msg& message) override { m_command->received(message); }

private:
    Command* m_command;
};

} // namespace CCVI
