#include "machine_control/CCVI/CCmdCCVCheckAndAssertConditionSet.h"

#include "serialisation/SERI/Declare.h"

namespace CCVI
{

CCmdCCVCheckAndAssertConditionSet::CCmdCCVCheckAndAssertConditionSet() = default;

CCmdCCVCheckAndAssertConditionSet::~CCmdCCVCheckAndAssertConditionSet() = default;

void CCmdCCVCheckAndAssertConditionSet::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ConditionSetName", m_conditionSetName);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Result", m_result);
}

void CCmdCCVCheckAndAssertConditionSet::doExecute()
{
    if (m_results == nullptr)
    {
        m_results = std::make_unique<decltype(m_results)::element_type>(this);
        m_cancels = std::make_unique<decltype(m_cancels)::element_type>(this);
        m_assert = std::make_unique<
            CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender>();
        m_ignore = std::make_unique<CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender>();
    }
    m_results->setOn(true);
    m_cancels->setOn(true);
    m_assert->send(m_conditionSetName);
    if (m_timeoutMs == 0)
    {
        finish(false);
    }
    else if (m_timeoutMs > 0)
    {
        startTimeout(m_timeoutMs);
    }
}

void CCmdCCVCheckAndAssertConditionSet::received(const CMsgCCVConditionSetResult& message)
{
    if (isExecuting() && message.getConditionName() == m_conditionSetName &&
        message.getOk() == m_result)
    {
        finish(true);
    }
}

void CCmdCCVCheckAndAssertConditionSet::received(const CMsgCCVConditionSetUserCancelled& message)
{
    if (isExecuting() && message.getConditionName() == m_conditionSetName)
    {
        finish(false);
    }
}

void CCmdCCVCheckAndAssertConditionSet::onTimeout()
{
    if (isExecuting())
    {
        finish(false);
    }
}

void CCmdCCVCheckAndAssertConditionSet::finish(bool successful)
{
    m_results->setOn(false);
    m_cancels->setOn(false);
    if (successful)
    {
        notifySuccessful();
    }
    else
    {
        notifyFailed();
    }
    m_ignore->send(m_conditionSetName);
}

} // namespace CCVI
