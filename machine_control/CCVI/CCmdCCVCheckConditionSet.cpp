/*
 * Asks for a single check of a condition set and turns the first result bearing its name into the
 * command's outcome. It listens before it sends, and stops listening before it reports.
 */
#include "machine_control/CCVI/CCmdCCVCheckConditionSet.h"

#include "serialisation/SERI/Declare.h"

namespace CCVI
{

CCmdCCVCheckConditionSet::CCmdCCVCheckConditionSet() = default;

CCmdCCVCheckConditionSet::~CCmdCCVCheckConditionSet() = default;

void CCmdCCVCheckConditionSet::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ConditionSetName", m_conditionSetName);
}

void CCmdCCVCheckConditionSet::doExecute()
{
    if (m_check == nullptr)
    {
        m_check = std::make_unique<CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender>();
    }
    m_results.listen(*this);
    m_check->send(m_conditionSetName);
}

void CCmdCCVCheckConditionSet::onMessage(const CMsgCCVConditionSetResult& message)
{
    // Results for other sets arrive here too and are passed over. Either Ok value for the own set
    // ends the wait.
    if (!isExecuting() || message.getConditionName() != m_conditionSetName)
    {
        return;
    }
    m_results.stop();
    if (message.getOk())
    {
        notifySuccessful();
    }
    else
    {
        notifyFailed();
    }
}

} // namespace CCVI
