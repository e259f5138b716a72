/*
 * Runs one watched check of a condition set from a script. The assert request goes out with both
 * listeners already on, and the command then waits for whichever comes first: a matching result,
 * the user's cancel or the time-out. Each of these endings passes through finish, which also
 * withdraws the request.
 */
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
    if (m_assert == nullptr)
    {
        m_assert = std::make_unique<
            CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender>();
        m_ignore = std::make_unique<CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender>();
    }
    // Listening starts before the request is sent, so an answer that comes back quickly is not
    // missed.
    m_results.listen(*this);
    m_cancels.listen(*this);
    m_assert->send(m_conditionSetName, this);
    if (m_timeoutMs == 0)
    {
        finish(false);
    }
    else if (m_timeoutMs > 0)
    {
        startTimeout(m_timeoutMs);
    }
}

void CCmdCCVCheckAndAssertConditionSet::onMessage(const CMsgCCVConditionSetResult& message)
{
    // A result with the other Ok value does not end the wait: with Result true, Ok false is passed
    // over and a later Ok true succeeds.
    if (isExecuting() && message.getConditionName() == m_conditionSetName &&
        message.getOk() == m_result)
    {
        finish(true);
    }
}

void CCmdCCVCheckAndAssertConditionSet::onMessage(const CMsgCCVConditionSetUserCancelled& message)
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
    m_results.stop();
    m_cancels.stop();
    if (successful)
    {
        notifySuccessful();
    }
    else
    {
        notifyFailed();
    }
    // Names the same requester, this, as the assert request did, so that both count as one
    // requester.
    m_ignore->send(m_conditionSetName, this);
}

} // namespace CCVI
