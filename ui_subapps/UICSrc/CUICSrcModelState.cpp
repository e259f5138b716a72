#include "ui_subapps/UICSrc/CUICSrcModelState.h"

#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "ui_subapps/UICSrc/UICSrcBusPost.h"

namespace UICSrc
{

CUICSrcModelState::CUICSrcModelState() : UICI::IUIReactiveAndMsgHandler(nullptr) {}

CUICSrcModelState::~CUICSrcModelState() = default;

void CUICSrcModelState::reset()
{
    m_testState = 0;
    notifyObservers();
}

void CUICSrcModelState::deactivate(UICI::CUIConfirmationPtr /*handle*/) {}

void CUICSrcModelState::activate(UICI::CUIConfirmationPtr /*handle*/)
{
    setSubscription(MSBI::CMsgSrcResponse::ID, true);
}

bool CUICSrcModelState::createThings()
{
    addRef();
    return true;
}

void CUICSrcModelState::terminate()
{
    release();
}

void CUICSrcModelState::destroy()
{
    UICI::IUIReactiveAndMsgHandler::terminate();
}

void CUICSrcModelState::handle(MSBI::CMsgSrcResponse& message)
{
    m_testState = message.getResponse();
    notifyObservers();
}

void CUICSrcModelState::postCommand(int32_t command)
{
    postOnBus(new MSBI::CMsgSrcCommand(command));
}

void CUICSrcModelStartStep::setValue(float /*value*/)
{
    postCommand(isRunning() ? MSBI::CMsgSrcCommand::eStep : MSBI::CMsgSrcCommand::eStart);
}

void CUICSrcModelStartStop::setValue(float value)
{
    postCommand(value != 0 ? MSBI::CMsgSrcCommand::eStart : MSBI::CMsgSrcCommand::eStop);
}

void CUICSrcModelStep::setValue(float /*value*/)
{
    postCommand(MSBI::CMsgSrcCommand::eStep);
}

} // namespace UICSrc
