// Copies the fields of every message of a class into session variables: the fields of the
// prototype written in the script that carry an ALIAS name the variables. The first execution
// subscribes and succeeds at once; from then on, until the command is destroyed with its
// script, each message of the class sets the variables, whether the script still runs or not.
// Everything runs on the session's thread, where the receiver is made.
#pragma once

#include "runtime/MSGI/IMsgReceiver.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace MSGI
{
class IMessage;
}

namespace CMDI
{

class CCmdReceiveMsgToVariable : public ICmd
{
    CMDI_COMMAND(CCmdReceiveMsgToVariable)

public:
    // Hands every message of the prototype's channel to the command, on the session's thread.
    class CReceiver : public MSGI::IMsgReceiver
    {
    public:
        CReceiver(MSGI::IMsgChannel* channel, CCmdReceiveMsgToVariable& command)
            : MSGI::IMsgReceiver(channel), m_command(command)
        {
        }
        void receive(MSGI::IMessage& message) override { m_command.onMessage(message); }

    private:
        CCmdReceiveMsgToVariable& m_command;
    };

    CCmdReceiveMsgToVariable() = default;
    ~CCmdReceiveMsgToVariable() override;

    void read(SERI::IInputStreamer& streamer) override;
    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(MSGI::IMessage& received);

protected:
    void doExecute() override;
    // The bindings name the variables to fill, not values to take.
    bool assignVariablesToAttributes() override { return true; }

private:
    void releaseMessage();

    // The prototype; the command holds one reference to it once read.
    MSGI::IMessage* m_message = nullptr;
    std::unique_ptr<CReceiver> m_receiver;
};

} // namespace CMDI
