#include "io/IOPI/CCmdIOPStepperExecuteMotion.h"

#include "io/IOPI/IStepper.h"
#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPStepperExecuteMotion::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "StepperName", m_stepperName);
    SERI::declare(context, "Steps", m_steps);
    SERI::declare(context, "MaxTimeUs", m_maxTimeUs);
}

void CCmdIOPStepperExecuteMotion::doPrepare()
{
    makeCompletion();
    resolveStepper(m_stepperName);
}

void CCmdIOPStepperExecuteMotion::doExecute()
{
    CStepperCmdCompletion& done = completion();
    if (m_stepper == nullptr)
    {
        fail("Invalid Stepper " + m_stepperName, TCSI::eError);
        return;
    }
    int32_t steps = 0;
    int32_t maxTimeUs = 0;
    if (!numberFrom("Steps", m_steps, steps) || !numberFrom("MaxTimeUs", m_maxTimeUs, maxTimeUs))
    {
        notifyFailed();
        return;
    }
    if (!m_stepper->doPrepareMotion(steps, maxTimeUs))
    {
        fail("doPrepareMotion for Stepper " + m_stepperName + " failed", TCSI::eError);
        return;
    }
    startTimeout(MOTION_TIMEOUT_MS);
    if (!m_stepper->doExecuteMotion(&done))
        fail("doExecuteMotion for Stepper " + m_stepperName + " failed", TCSI::eError);
}

} // namespace IOPI
