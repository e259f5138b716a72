// A button that sends a typed message named by its class, with the content written as object
// text, so a screen can address any component (or a script standing in for one) without code of
// its own. The message is made and read on the first execution that succeeds and then kept: every
// later execution sends that same object again. The message system allows this (a kept message
// may be sent again while receivers of its last send still read it), and receivers treat a
// message as const. Window thread.
#pragma once

#include "runtime/MSGI/CMsgPtr.h"
#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgSender.h"
#include "ui_utilities/UICI/IUIAction.h"

#include <memory>
#include <string>

namespace UICUtil
{

class CUIActionSendMsg : public UICI::IUIAction
{
public:
    // A plain sender on the message's channel.
    class CSender : public MSGI::IMsgSender
    {
    public:
        explicit CSender(MSGI::IMsgChannel* channel) : MSGI::IMsgSender(channel) {}
    };

    // messageClassName as the message factory knows it; content the message's attributes as XML
    // object text, without the "OBJECT" frame.
    CUIActionSendMsg(const std::string& messageClassName, const std::string& content);
    ~CUIActionSendMsg() override;

    // Sends the kept message to every receiver of its channel. Nothing is sent while the class is
    // unknown or its content cannot be read; the next execution tries again.
    void doExecute(int argument) override;

private:
    // Makes the message from the heap and reads the object text into it; null when either fails.
    MSGI::CMsgPtr<MSGI::IMessage> makeMessage() const;

    std::string m_className;
    std::string m_objectText;
    MSGI::CMsgPtr<MSGI::IMessage> m_message;
    std::unique_ptr<CSender> m_sender;
};

} // namespace UICUtil
