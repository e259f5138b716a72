#include "scripts/CMDI/CCmdReceiveMsgToVariable.h"

#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "scripts/CMDI/CAttributeToVariableStreamer.h"
#include "scripts/CMDI/CMessageBytes.h"
#include "serialisation/SERI/Declare.h"

#include <utility>

namespace CMDI
{

CCmdReceiveMsgToVariable::~CCmdReceiveMsgToVariable()
{
    m_receiver.reset();
    releaseMessage();
}

void CCmdReceiveMsgToVariable::releaseMessage()
{
    if (MSGI::IMessage* message = std::exchange(m_message, nullptr))
        message->release();
}

void CCmdReceiveMsgToVariable::read(SERI::IInputStreamer& streamer)
{
    // Reading replaces the prototype, which must not go while referenced.
    releaseMessage();
    ICmd::read(streamer);
    if (m_message != nullptr)
        m_message->addRef();
}

void CCmdReceiveMsgToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Message", m_message,
                  &MSGI::IMsgFactory::IMsgFactoryNotPooled::getInstance());
}

void CCmdReceiveMsgToVariable::doExecute()
{
    if (getAliasList().empty())
    {
        trace("No ALIAS-Attributes defined for Message!", TCSI::eError);
        notifyFailed();
        return;
    }
    if (m_receiver)
    {
        notifySuccessful();
        return;
    }
    if (m_message == nullptr)
    {
        trace("No Message!", TCSI::eError);
        notifyFailed();
        return;
    }
    m_receiver = std::make_unique<CReceiver>(m_message->getChannel(), *this);
    m_receiver->registerAtChannel();
    notifySuccessful();
}

void CCmdReceiveMsgToVariable::onMessage(MSGI::IMessage& received)
{
    if (m_message == nullptr || getAliasList().empty())
        return;
    // The prototype takes the received values; its bound attributes then carry them.
    if (!CMessageBytes::copy(received, *m_message))
    {
        trace(std::string("Message not readable: ") + received.getName(), TCSI::eError);
        return;
    }
    CAttributeToVariableStreamer streamer(this);
    for (const RcPtr<SERI::ISimpleAttribute>& binding : getAliasList())
    {
        streamer.writeSimpleAttribute(*binding);
        if (!streamer.isOk())
            trace(streamer.getErrorText(), TCSI::eError);
    }
}

} // namespace CMDI
