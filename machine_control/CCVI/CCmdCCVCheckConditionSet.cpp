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
    if (m_results == nullptr)
    {
        m_results = std::make_unique<decltype(m_results)::element_type>(this);
        m_check = std::make_unique<CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender>();
    }
    m_results->setOn(true);
    m_check->send(m_conditionSetName);
}

void CCmdCCVCheckConditionSet::received(const CMsgCCVConditionSetResult& message)
{
    if (!isExecuting() || message.getConditionName() != m_conditionSetName)
    {
        return;
    }
    m_results->setOn(false);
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
