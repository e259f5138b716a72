#include "ui_utilities/UICI/CCmdUICMessageBox.h"

#include "serialisation/SERI/Declare.h"

namespace UICI
{

class CCmdUICMessageBox::CResultReceiver
    : public CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver
{
public:
    explicit CResultReceiver(CCmdUICMessageBox& command) : m_command(command) {}
    // Leaves the channel before it stops being a receiver: a result sent on another thread
    // meanwhile must not reach an object half torn down.
    ~CResultReceiver() override { unregisterFromChannel(); }
    using CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver::receive;
    void receive(const CMsgUICMessageBoxResult& message) override { m_command.onResult(message); }

private:
    CCmdUICMessageBox& m_command;
};

CCmdUICMessageBox::CCmdUICMessageBox() = default;

CCmdUICMessageBox::CCmdUICMessageBox(int32_t boxType, std::string text, int32_t requestedResult)
    : m_boxType(boxType), m_text(std::move(text)), m_requestedResult(requestedResult)
{
}

CCmdUICMessageBox::~CCmdUICMessageBox() = default;

void CCmdUICMessageBox::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "BoxType", m_boxType);
    SERI::declare(context, "Text", m_text);
    SERI::declare(context, "RequestedResult", m_requestedResult);
}

void CCmdUICMessageBox::onInitialize()
{
    if (m_sender == nullptr)
        m_sender = std::make_unique<CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender>();
    if (m_receiver == nullptr)
        m_receiver = std::make_unique<CResultReceiver>(*this);
}

void CCmdUICMessageBox::doExecute()
{
    bool delivered = false;
    // The serial number is the box's id, and whether anybody took the request decides at once.
    m_boxId = static_cast<MSGI::IMsgSender&>(*m_sender).send(
        new CMsgUICMessageBoxShow(m_boxType, m_text), nullptr, &delivered);
    if (!delivered)
    {
        trace(std::string("No Receiver for: ") + CMsgUICMessageBoxShow::className, TCSI::eWarning);
        notifyFailed();
    }
}

void CCmdUICMessageBox::onResult(const CMsgUICMessageBoxResult& result)
{
    if (!isExecuting() || static_cast<uint32_t>(result.getBoxId()) != m_boxId)
        return;
    if (result.getResult() == m_requestedResult)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UICI
