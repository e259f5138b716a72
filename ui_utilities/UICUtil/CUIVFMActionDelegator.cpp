#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace UICUtil
{

CUIVFMActionDelegator::CVirtualFunctionAdapter::CVirtualFunctionAdapter(
    VFM::CKeyCodeHandler* handler, CActionDelegator* delegator, int functionId)
    : m_functionId(functionId), m_delegator(delegator), m_handler(handler)
{
    TCSI_ASSERT(handler != nullptr);
    TCSI_ASSERT(delegator != nullptr);
    m_handler->registerVirtualFunctionCB(m_functionId, this);
}

CUIVFMActionDelegator::CVirtualFunctionAdapter::~CVirtualFunctionAdapter()
{
    m_handler->unregisterVirtualFunctionCB(m_functionId, this);
}

void CUIVFMActionDelegator::CVirtualFunctionAdapter::onVirtualFunctionCalled()
{
    m_delegator->onVirtualFunction(m_functionId);
}

CUIVFMActionDelegator::CActionDelegator::CActionDelegator(VFM::CKeyCodeHandler* handler,
                                                          int functionId, UICI::IUIAction* action)
    : m_functionId(functionId)
{
    TCSI_ASSERT(action != nullptr);
    m_action = action;
    m_adapters.push_back(std::make_unique<CVirtualFunctionAdapter>(handler, this, functionId));
}

CUIVFMActionDelegator::CActionDelegator::CActionDelegator(VFM::CKeyCodeHandler* handler,
                                                          int functionId, int releaseId,
                                                          unsigned periodMs,
                                                          UICI::IUIAction* action)
    : m_periodMs(periodMs), m_functionId(functionId), m_releaseId(releaseId)
{
    TCSI_ASSERT(action != nullptr);
    TCSI_ASSERT(periodMs != 0);
    m_action = action;
    m_adapters.push_back(std::make_unique<CVirtualFunctionAdapter>(handler, this, functionId));
    m_adapters.push_back(std::make_unique<CVirtualFunctionAdapter>(handler, this, releaseId));
}

CUIVFMActionDelegator::CActionDelegator::~CActionDelegator() = default;

void CUIVFMActionDelegator::CActionDelegator::onVirtualFunction(int functionId)
{
    if (isRepeating() && functionId == m_releaseId)
    {
        m_remainingMs = 0;
        return;
    }
    if (!m_active)
        return;
    if (isRepeating())
        m_remainingMs = m_periodMs;
    run();
}

void CUIVFMActionDelegator::CActionDelegator::onTick(unsigned elapsedMs)
{
    if (!m_active || !isRepeating() || m_remainingMs == 0)
        return;
    if (m_remainingMs > elapsedMs)
    {
        m_remainingMs -= elapsedMs;
        return;
    }
    m_remainingMs = m_periodMs;
    run();
}

void CUIVFMActionDelegator::CActionDelegator::run()
{
    // The action may remove this binding: hold it for the run.
    UIF::TUIFRef<UICI::IUIAction> action(m_action.get());
    action->doExecute(0);
}

CUIVFMActionDelegator::CActionDelegatorStack::CActionDelegatorStack(VFM::CKeyCodeHandler* handler,
                                                                    int functionId)
    : m_functionId(functionId), m_handler(handler)
{
    TCSI_ASSERT(handler != nullptr);
}

void CUIVFMActionDelegator::CActionDelegatorStack::push(std::unique_ptr<CActionDelegator> delegator)
{
    if (!m_stack.empty())
        m_stack.back()->setActive(false);
    m_stack.push_back(std::move(delegator));
}

void CUIVFMActionDelegator::CActionDelegatorStack::pop()
{
    if (m_stack.empty())
        return;
    m_stack.pop_back();
    if (!m_stack.empty())
        m_stack.back()->setActive(true);
}

void CUIVFMActionDelegator::CActionDelegatorStack::setActive(bool active)
{
    if (!m_stack.empty())
        m_stack.back()->setActive(active);
}

CUIVFMActionDelegator::CActionPushAction::CActionPushAction(CUIVFMActionDelegator* owner,
                                                            int functionId, UICI::IUIAction* action)
    : m_owner(owner), m_functionId(functionId)
{
    TCSI_ASSERT(owner != nullptr);
    TCSI_ASSERT(action != nullptr);
    m_action = action;
}

void CUIVFMActionDelegator::CActionPushAction::doExecute(int)
{
    m_owner->pushAction(m_functionId, m_action.get());
}

CUIVFMActionDelegator::CActionPushRepeatableAction::CActionPushRepeatableAction(
    CUIVFMActionDelegator* owner, int functionId, int releaseId, unsigned periodMs,
    UICI::IUIAction* action)
    : m_owner(owner), m_functionId(functionId), m_releaseId(releaseId), m_periodMs(periodMs)
{
    TCSI_ASSERT(owner != nullptr);
    TCSI_ASSERT(action != nullptr);
    m_action = action;
}

void CUIVFMActionDelegator::CActionPushRepeatableAction::doExecute(int)
{
    m_owner->pushRepeatableAction(m_functionId, m_releaseId, m_periodMs, m_action.get());
}

CUIVFMActionDelegator::CActionPopAction::CActionPopAction(CUIVFMActionDelegator* owner,
                                                          int functionId)
    : m_owner(owner), m_functionId(functionId)
{
    TCSI_ASSERT(owner != nullptr);
}

void CUIVFMActionDelegator::CActionPopAction::doExecute(int)
{
    m_owner->popAction(m_functionId);
}

CUIVFMActionDelegator::CUIVFMActionDelegator(OMThread* thread) : UICI::IUIReactive(thread) {}

CUIVFMActionDelegator::~CUIVFMActionDelegator()
{
    stopTimer();
    removeAllBindings();
}

void CUIVFMActionDelegator::addAction(int functionId, UICI::IUIAction* action)
{
    m_delegators.push_back(std::make_unique<CActionDelegator>(m_handler.get(), functionId, action));
}

void CUIVFMActionDelegator::addRepeatableAction(int functionId, int releaseId, unsigned periodMs,
                                                UICI::IUIAction* action)
{
    m_delegators.push_back(std::make_unique<CActionDelegator>(m_handler.get(), functionId,
                                                              releaseId, periodMs, action));
}

void CUIVFMActionDelegator::removeAction(int functionId)
{
    std::erase_if(m_delegators, [functionId](const std::unique_ptr<CActionDelegator>& delegator) {
        return delegator->getFunctionId() == functionId;
    });
}

void CUIVFMActionDelegator::setActive(bool active)
{
    for (const auto& delegator : m_delegators)
        delegator->setActive(active);
    for (const auto& [functionId, stack] : m_stacks)
        stack->setActive(active);
}

void CUIVFMActionDelegator::pushAction(int functionId, UICI::IUIAction* action)
{
    stackOf(functionId)
        .push(std::make_unique<CActionDelegator>(m_handler.get(), functionId, action));
}

void CUIVFMActionDelegator::pushRepeatableAction(int functionId, int releaseId, unsigned periodMs,
                                                 UICI::IUIAction* action)
{
    stackOf(functionId)
        .push(std::make_unique<CActionDelegator>(m_handler.get(), functionId, releaseId, periodMs,
                                                 action));
}

void CUIVFMActionDelegator::popAction(int functionId)
{
    const auto found = m_stacks.find(functionId);
    if (found != m_stacks.end())
        found->second->pop();
}

UICI::IUIAction* CUIVFMActionDelegator::createPushAction(int functionId, UICI::IUIAction* action)
{
    return new CActionPushAction(this, functionId, action);
}

UICI::IUIAction* CUIVFMActionDelegator::createPushRepeatableAction(int functionId, int releaseId,
                                                                   unsigned periodMs,
                                                                   UICI::IUIAction* action)
{
    return new CActionPushRepeatableAction(this, functionId, releaseId, periodMs, action);
}

UICI::IUIAction* CUIVFMActionDelegator::createPopAction(int functionId)
{
    return new CActionPopAction(this, functionId);
}

bool CUIVFMActionDelegator::createThings()
{
    // The handler takes its thread when it is made: without one yet, setThread makes it.
    if (!m_handler && OMReactive::getThread() != nullptr)
        m_handler = std::make_unique<VFM::CKeyCodeHandler>(OMReactive::getThread());
    return UICI::IUIReactive::createThings();
}

bool CUIVFMActionDelegator::setThread(OMThread* thread)
{
    if (!UICI::IUIReactive::setThread(thread))
        return false;
    MSGI::IMsgReceiverThread::setThread(thread);
    if (!m_handler)
        m_handler = std::make_unique<VFM::CKeyCodeHandler>(thread);
    else
        m_handler->OMReactive::setThread(thread);
    m_handler->startBehavior();
    return true;
}

void CUIVFMActionDelegator::activate(UICI::CUIConfirmationPtr)
{
    stopTimer();
    // A refusal (every timer slot taken) is traced by the timer service; the bindings then run
    // on presses but do not repeat.
    [[maybe_unused]] const bool started = startPeriodicTimer(kTickMs);
}

void CUIVFMActionDelegator::deactivate(UICI::CUIConfirmationPtr)
{
    stopTimer();
    removeAllBindings();
}

void CUIVFMActionDelegator::terminateThings()
{
    removeAllBindings();
    m_handler.reset();
    UICI::IUIReactive::terminateThings();
}

void CUIVFMActionDelegator::receive(const MSGI::CMsgTimer&)
{
    for (const auto& delegator : m_delegators)
        delegator->onTick(kTickMs);
}

CUIVFMActionDelegator::CActionDelegatorStack& CUIVFMActionDelegator::stackOf(int functionId)
{
    auto& stack = m_stacks[functionId];
    if (!stack)
        stack = std::make_unique<CActionDelegatorStack>(m_handler.get(), functionId);
    return *stack;
}

void CUIVFMActionDelegator::removeAllBindings()
{
    m_delegators.clear();
    m_stacks.clear();
}

std::vector<UICI::IUIAction*> CUIVFMActionDelegator::getActions(int functionId) const
{
    std::vector<UICI::IUIAction*> actions;
    for (const auto& delegator : m_delegators)
        if (delegator->getFunctionId() == functionId)
            actions.push_back(delegator->getAction());
    return actions;
}

} // namespace UICUtil
