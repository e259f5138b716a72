#include "ui_subapps/UICSrc/CUICSrcPTUserConfirmationFactory.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/SYMI/ERunModes.h"

namespace UICSrc
{

namespace
{
template <class T> void releaseAndClear(T*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}
} // namespace

void CUICSrcPTUserConfirmationFactory::CUICSrcModelPTUserConfirmation::setState(int32_t state)
{
    if (state == m_state)
        return;
    m_state = state;
    notifyObservers();
}

void CUICSrcPTUserConfirmationFactory::CUICSrcActionPTUserConfirmation::doExecute(int /*argument*/)
{
    int32_t runMode = 0;
    int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    if (runMode == SYMI::Service || runMode == SYMI::ProductionTest)
        m_sender.send(m_confirmation);
}

CUICSrcPTUserConfirmationFactory::CUICSrcPTUserConfirmationFactory()
    : UICI::IUIReactiveAndMsgHandler(nullptr)
{
}

CUICSrcPTUserConfirmationFactory::~CUICSrcPTUserConfirmationFactory()
{
    releaseAll();
}

void CUICSrcPTUserConfirmationFactory::reset()
{
    if (m_okModel != nullptr)
        m_okModel->setState(0);
    if (m_cancelModel != nullptr)
        m_cancelModel->setState(0);
}

bool CUICSrcPTUserConfirmationFactory::createThings()
{
    if (m_okModel == nullptr)
    {
        m_okModel = new CUICSrcModelPTUserOKConfirmation();
        m_okModel->addRef();
        m_cancelModel = new CUICSrcModelPTUserCancelConfirmation();
        m_cancelModel->addRef();
        m_okAction = new CUICSrcActionPTUserOKConfirmation();
        m_okAction->addRef();
        m_cancelAction = new CUICSrcActionPTUserCancelConfirmation();
        m_cancelAction->addRef();
    }
    return UICI::IUIReactiveAndMsgHandler::createThings();
}

void CUICSrcPTUserConfirmationFactory::activate(UICI::CUIConfirmationPtr /*handle*/)
{
    setSubscription(MSBI::CMsgSrcResponse::ID, true);
}

void CUICSrcPTUserConfirmationFactory::deactivate(UICI::CUIConfirmationPtr /*handle*/) {}

void CUICSrcPTUserConfirmationFactory::terminateThings()
{
    releaseAll();
    UICI::IUIReactiveAndMsgHandler::terminateThings();
}

void CUICSrcPTUserConfirmationFactory::handle(MSBI::CMsgSrcResponse& message)
{
    if (m_okModel != nullptr)
        m_okModel->setState(message.getResponse());
    if (m_cancelModel != nullptr)
        m_cancelModel->setState(message.getResponse());
}

void CUICSrcPTUserConfirmationFactory::releaseAll()
{
    releaseAndClear(m_okModel);
    releaseAndClear(m_cancelModel);
    releaseAndClear(m_okAction);
    releaseAndClear(m_cancelAction);
}

} // namespace UICSrc
