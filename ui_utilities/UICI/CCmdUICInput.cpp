#include "ui_utilities/UICI/CCmdUICInput.h"

#include "serialisation/SERI/Declare.h"

namespace UICI
{

class CCmdUICInput::CInputReceiver : public CMsgUICInput::CMsgUICInputReceiver
{
public:
    explicit CInputReceiver(CCmdUICInput& command) : m_command(command) {}
    // Leaves the channel before it stops being a receiver: a result sent on another thread
    // meanwhile must not reach an object half torn down.
    ~CInputReceiver() override { unregisterFromChannel(); }
    using CMsgUICInput::CMsgUICInputReceiver::receive;
    void receive(const CMsgUICInput& message) override { m_command.onInput(message.getText()); }

private:
    CCmdUICInput& m_command;
};

CCmdUICInput::CCmdUICInput() = default;

CCmdUICInput::CCmdUICInput(std::string text) : m_text(std::move(text)) {}

CCmdUICInput::~CCmdUICInput() = default;

void CCmdUICInput::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Text", m_text);
    SERI::declare(context, "WaitForInput", m_waitForInput);
}

void CCmdUICInput::onInitialize()
{
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CInputReceiver>(*this);
}

void CCmdUICInput::doExecute()
{
    if (m_waitForInput)
        return;
    if (m_lastInput == m_text)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUICInput::onInput(const std::string& text)
{
    if (!m_waitForInput || !isExecuting())
    {
        m_lastInput = text;
        return;
    }
    if (text == m_text)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UICI
