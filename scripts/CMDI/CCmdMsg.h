// Sends a typed message that the script describes in full: the class by name, the fields as
// its attributes, any of them bound to session variables by ALIAS. The message read from the
// script is a prototype (heap, never sent); each execution sends a fresh pooled copy of it
// with the variables' current values, so a copy still queued at a receiver is never changed by
// the next execution. Fails when nobody took the message. Runs on the session's thread, where
// its sender is made.
#pragma once

#include "runtime/MSGI/IMsgSender.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace MSGI
{
class IMessage;
class IMsgChannel;
} // namespace MSGI

namespace CMDI
{

class CCmdMsg : public ICmd
{
    CMDI_COMMAND(CCmdMsg)

public:
    // A plain sender bound to one channel.
    class CSender : public MSGI::IMsgSender
    {
    public:
        explicit CSender(MSGI::IMsgChannel* channel) : MSGI::IMsgSender(channel) {}
        // Sends to every receiver; true when one took the message.
        [[nodiscard]] bool sendMessage(MSGI::IMessage* message);
    };

    CCmdMsg() = default;
    ~CCmdMsg() override;

    void read(SERI::IInputStreamer& streamer) override;
    void serializeAttributes(SERI::ISerContext& context) override;
    MSGI::IMessage* getMessage() const { return m_message; }

protected:
    void onInitialize() override;
    void doExecute() override;

private:
    void releaseMessage();

    std::unique_ptr<CSender> m_sender;
    // The prototype; the command holds one reference to it once read.
    MSGI::IMessage* m_message = nullptr;
};

} // namespace CMDI
