#include "ui_subapps/UICSrc/CUICSrcModelPTStatusFactory.h"

#include "runtime/MSBI/CMsgPTStatus.h"

namespace UICSrc
{

void CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus::update(bool enabled, int32_t status)
{
    if (enabled == m_enabled && status == m_status)
        return;
    m_enabled = enabled;
    m_status = status;
    notifyObservers();
}

CUICSrcModelPTStatusFactory::CUICSrcModelPTStatusFactory() : UICI::IUIReactiveAndMsgHandler(nullptr)
{
}

CUICSrcModelPTStatusFactory::~CUICSrcModelPTStatusFactory()
{
    releaseAll();
}

CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus*
CUICSrcModelPTStatusFactory::getModelPTStatus(int32_t testId)
{
    auto found = m_models.find(testId);
    return found != m_models.end() ? found->second : add(testId, false, 0);
}

void CUICSrcModelPTStatusFactory::activate(UICI::CUIConfirmationPtr /*handle*/)
{
    setSubscription(MSBI::CMsgPTStatus::ID, true);
}

void CUICSrcModelPTStatusFactory::deactivate(UICI::CUIConfirmationPtr /*handle*/)
{
    releaseAll();
}

void CUICSrcModelPTStatusFactory::handle(MSBI::CMsgPTStatus& message)
{
    const int32_t testId = message.getTest();
    auto found = m_models.find(testId);
    if (found != m_models.end())
        found->second->update(message.isEnabled(), message.getStatus());
    else
        add(testId, message.isEnabled(), message.getStatus());
}

CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus*
CUICSrcModelPTStatusFactory::add(int32_t testId, bool enabled, int32_t status)
{
    auto* model = new CUICSrcModelPTStatus(testId, enabled, status);
    model->addRef();
    m_models.emplace(testId, model);
    return model;
}

void CUICSrcModelPTStatusFactory::releaseAll()
{
    for (auto& entry : m_models)
        entry.second->release();
    m_models.clear();
}

} // namespace UICSrc
