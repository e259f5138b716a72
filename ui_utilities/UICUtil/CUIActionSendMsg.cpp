#include "ui_utilities/UICUtil/CUIActionSendMsg.h"

#include "runtime/MSGI/IMsgFactory.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"

namespace UICUtil
{

CUIActionSendMsg::CUIActionSendMsg(const std::string& messageClassName, const std::string& content)
    : m_className(messageClassName), m_objectText("<OBJECT>" + content + "</OBJECT>")
{
}

// The sender leaves its channel before the message it sent goes.
CUIActionSendMsg::~CUIActionSendMsg()
{
    m_sender.reset();
    m_message.reset();
}

MSGI::CMsgPtr<MSGI::IMessage> CUIActionSendMsg::makeMessage() const
{
    const MSGI::MsgCreator creator = MSGI::IMsgFactory::findMsgCreator(m_className.c_str());
    if (creator == nullptr)
        return {};
    MSGI::CMsgPtr<MSGI::IMessage> message(creator(false));
    if (message.isNull())
        return {};
    RcPtr<BTI::ITypedReader> reader(
        new SERI::CStringBufferReader(m_objectText.data(), static_cast<int>(m_objectText.size())));
    SERI::CTextFileInput input(reader, SERI::CTextFileOutput::eXml);
    if (!input.isOk())
        return {};
    // Attributes the text leaves out keep their defaults: an empty content sends the default
    // message.
    message->read(input);
    return message;
}

void CUIActionSendMsg::doExecute(int)
{
    if (m_message.isNull())
    {
        m_message = makeMessage();
        if (m_message.isNull())
            return;
    }
    if (!m_sender)
        m_sender = std::make_unique<CSender>(m_message->getChannel());
    m_sender->send(m_message.get());
}

} // namespace UICUtil
