// The receiver a waiting or listening parameter command leaves subscribed to its key: it hands
// the parameter of each message to the command's parameterReceived. Made by the command's
// execution, so it belongs to the session's thread and its messages arrive there.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/PARIAssert.h"

namespace PARI
{

template <class ReceiverBase, class Msg, class Command>
class TCmdPARParamReceiver : public ReceiverBase
{
public:
    explicit TCmdPARParamReceiver(Command* command) : m_command(command)
    {
        PARI_ASSERT(command != nullptr);
    }

    using ReceiverBase::receive;
    void receive(const Msg& message) override
    {
        m_command->parameterReceived(message.getParameter());
    }

private:
    Command* m_command;
};

} // namespace PARI
