#include "io/IOPI/CCmdIOPStepperMoveToSensor.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IStepper.h"
#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPStepperMoveToSensor::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "StepperName", m_stepperName);
    SERI::declare(context, "Steps", m_steps);
    SERI::declare(context, "EndCondition", m_endCondition);
    SERI::declare(context, "DigitalInput", m_digitalInputName);
    SERI::declare(context, "RemainingStepsToSensor", m_remainingStepsToSensor);
}

void CCmdIOPStepperMoveToSensor::doPrepare()
{
    makeCompletion();
    resolveStepper(m_stepperName);
    resolveInput(m_digitalInputName, true);
}

void CCmdIOPStepperMoveToSensor::doExecute()
{
    const int edge = endConditionCode(m_endCondition);
    if (edge == IStepper::eNoEdge)
    {
        fail("Invalid Endcondition for " + m_stepperName, TCSI::eError);
        return;
    }
    if (m_stepper == nullptr)
    {
        fail("Invalid Stepper " + m_stepperName, TCSI::eError);
        return;
    }
    int32_t steps = 0;
    if (!numberFrom("Steps", m_steps, steps))
    {
        notifyFailed();
        return;
    }
    if (!m_stepper->doPrepareMotion(steps, 0))
    {
        fail("doPrepareMotion for Stepper " + m_stepperName + " failed", TCSI::eError);
        return;
    }
    startTimeout(MOTION_TIMEOUT_MS);
    if (!executeToSensor(edge))
        fail("doExecuteMotion for Stepper " + m_stepperName + " failed", TCSI::eError);
}

void CCmdIOPStepperMoveToSensor::motionFinished(int32_t remainingSteps)
{
    setVariable(m_remainingStepsToSensor, static_cast<double>(remainingSteps));
    notifySuccessful();
}

} // namespace IOPI
