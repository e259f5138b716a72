/*
 * Forwards a run and the step count to the strategy that resolveReferences found under the stored
 * name. Both calls assert the target, so binding has to come first; checkAttributes reports a
 * missing target as text.
 */
#include "io/IOPI/CStepperRampStrategyProxy.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

void CStepperRampStrategyProxy::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "RealStrategyName", m_realStrategyName);
}

void CStepperRampStrategyProxy::calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback)
{
    TCSI_ASSERT_TEXT(!m_target.isNull(), "ramp strategy proxy without a target");
    m_target->calculate(steps, time, callback);
}

int32_t CStepperRampStrategyProxy::getStepCount()
{
    TCSI_ASSERT_TEXT(!m_target.isNull(), "ramp strategy proxy without a target");
    return m_target->getStepCount();
}

void CStepperRampStrategyProxy::resolveReferences(IStepperRampStrategy* root)
{
    // A target once found is kept: a later call, even with another root, does not replace it.
    if (m_target.isNull() && root != nullptr)
        m_target = root->findByName(m_realStrategyName);
}

std::string CStepperRampStrategyProxy::checkAttributes()
{
    // Meaningful only after resolveReferences: before it, even a proxy with a valid name is
    // reported.
    if (m_target.isNull())
        return "RealStrategyName '" + m_realStrategyName + "' names no strategy of the tree";
    return {};
}

} // namespace IOPI
