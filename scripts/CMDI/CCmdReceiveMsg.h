// Waits until a message equal to a prototype written in the script arrives: the prototype's
// class selects the channel, its attribute values (any of them bound to session variables by
// ALIAS) are what the message must hold. Only messages arriving while the command executes
// count; "TimeoutMs" above 0 fails the command when none matched in time. The receiver is made
// at the first execution, on the session's thread, registered at each execution and
// unregistered when a match or the timeout ends it.
#pragma once

#include "runtime/MSGI/IMsgReceiver.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <memory>

namespace MSGI
{
class IMessage;
}

namespace CMDI
{

class CCmdReceiveMsg : public ICmd
{
    CMDI_COMMAND(CCmdReceiveMsg)

public:
    // Hands every message of the prototype's channel to the command, on the session's thread.
    class CReceiver : public MSGI::IMsgReceiver
    {
    public:
        CReceiver(MSGI::IMsgChannel* channel, CCmdReceiveMsg& command)
            : MSGI::IMsgReceiver(channel), m_command(command)
        {
        }
        void receive(MSGI::IMessage& message) override { m_command.onMessage(message); }

    private:
        CCmdReceiveMsg& m_command;
    };

    CCmdReceiveMsg() = default;
    ~CCmdReceiveMsg() override;

    void read(SERI::IInputStreamer& streamer) override;
    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(MSGI::IMessage& received);

protected:
    void doExecute() override;
    void onTimeout() override;

private:
    void releaseMessage();

    int32_t m_timeoutMs = 0;
    // The prototype; the command holds one reference to it once read.
    MSGI::IMessage* m_message = nullptr;
    std::unique_ptr<CReceiver> m_receiver;
};

} // namespace CMDI
