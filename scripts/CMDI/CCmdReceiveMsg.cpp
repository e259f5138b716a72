#include "scripts/CMDI/CCmdReceiveMsg.h"

#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "scripts/CMDI/CMessageBytes.h"
#include "serialisation/SERI/Declare.h"

#include <utility>

namespace CMDI
{

CCmdReceiveMsg::~CCmdReceiveMsg()
{
    m_receiver.reset();
    releaseMessage();
}

void CCmdReceiveMsg::releaseMessage()
{
    if (MSGI::IMessage* message = std::exchange(m_message, nullptr))
        message->release();
}

void CCmdReceiveMsg::read(SERI::IInputStreamer& streamer)
{
    // Reading replaces the prototype, which must not go while referenced.
    releaseMessage();
    ICmd::read(streamer);
    if (m_message != nullptr)
        m_message->addRef();
}

void CCmdReceiveMsg::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Message", m_message,
                  &MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance());
}

void CCmdReceiveMsg::doExecute()
{
    if (!m_receiver)
    {
        if (m_message == nullptr)
        {
            trace("No Message!", TCSI::eError);
            notifyFailed();
            return;
        }
        m_receiver = std::make_unique<CReceiver>(m_message->getChannel(), *this);
    }
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
    m_receiver->registerAtChannel();
}

void CCmdReceiveMsg::onMessage(MSGI::IMessage& received)
{
    if (!isExecuting() || m_message == nullptr || !CMessageBytes::equal(received, *m_message))
        return;
    m_receiver->unregisterFromChannel();
    notifySuccessful();
}

void CCmdReceiveMsg::onTimeout()
{
    if (m_receiver)
        m_receiver->unregisterFromChannel();
    notifyFailed();
}

} // namespace CMDI
