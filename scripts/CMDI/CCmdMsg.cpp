#include "scripts/CMDI/CCmdMsg.h"

#include "runtime/MSGI/CMsgPtr.h"
#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "scripts/CMDI/CMessageBytes.h"
#include "serialisation/SERI/Declare.h"

#include <string>

namespace CMDI
{

bool CCmdMsg::CSender::sendMessage(MSGI::IMessage* message)
{
    bool delivered = false;
    send(message, nullptr, &delivered);
    return delivered;
}

CCmdMsg::~CCmdMsg()
{
    m_sender.reset();
    releaseMessage();
}

void CCmdMsg::releaseMessage()
{
    if (MSGI::IMessage* message = std::exchange(m_message, nullptr))
        message->release();
}

void CCmdMsg::read(SERI::IInputStreamer& streamer)
{
    // Reading replaces the prototype, which must not go while referenced.
    releaseMessage();
    ICmd::read(streamer);
    if (m_message != nullptr)
        m_message->addRef();
}

void CCmdMsg::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Message", m_message,
                  &MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance());
}

void CCmdMsg::onInitialize()
{
    if (!m_sender && m_message != nullptr)
        m_sender = std::make_unique<CSender>(m_message->getChannel());
}

void CCmdMsg::doExecute()
{
    if (m_message == nullptr || !m_sender)
    {
        trace("No Sender or Message!", TCSI::eError);
        notifyFailed();
        return;
    }
    MSGI::CMsgPtr<MSGI::IMessage> copy(
        MSGI::IMsgFactory::getInstance().createMessage(m_message->getName()));
    if (copy.isNull() || !CMessageBytes::copy(*m_message, *copy))
    {
        trace(std::string("Message not copied: ") + m_message->getName(), TCSI::eError);
        notifyFailed();
        return;
    }
    if (!m_sender->sendMessage(copy.get()))
    {
        trace(std::string("No Receiver for: ") + m_message->getName(), TCSI::eWarning);
        notifyFailed();
        return;
    }
    notifySuccessful();
}

} // namespace CMDI
