#include "io/IOPI/CCmdIOPStepperMove.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IStepper.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

void CCmdIOPStepperMove::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "QuaterSteps", m_quaterSteps);
    SERI::declare(context, "MotionMode", m_motionMode);
    SERI::declare(context, "Forward", m_forward);
    SERI::declare(context, "EndCondition", m_endCondition);
    SERI::declare(context, "DigitalInput", m_digitalInputName);
}

int CCmdIOPStepperMove::motionModeCode(const std::string& text)
{
    if (text == "HalfSteps")
        return IStepper::eHalfSteps;
    if (text == "QuarterSteps")
        return IStepper::eQuarterSteps;
    if (text == "EighthSteps")
        return IStepper::eEighthSteps;
    return IStepper::eFullSteps;
}

void CCmdIOPStepperMove::doPrepare()
{
    makeCompletion();
    resolveStepper(m_name);
    resolveInput(m_digitalInputName, false);
}

void CCmdIOPStepperMove::doExecute()
{
    const int edge = endConditionCode(m_endCondition);
    const int mode = motionModeCode(m_motionMode);
    CStepperCmdCompletion& done = completion();
    if (m_stepper == nullptr)
    {
        fail("Invalid Stepper " + m_name, TCSI::eError);
        return;
    }
    TCSI_ASSERT_TEXT(m_stepper->setMotionDoneCB(&done), "stepper refused the motion-done callback");
    const int32_t steps = m_forward ? m_quaterSteps : -m_quaterSteps;
    if (m_stepper->doPrepareMotion(steps, 0))
    {
        if (!executeToSensor(edge))
        {
            releaseStepper();
            notifyFailed();
            return;
        }
        startTimeout(MOTION_TIMEOUT_MS);
        return;
    }
    if (m_quaterSteps < 0 || m_quaterSteps > UINT16_MAX)
    {
        releaseStepper();
        fail("QuaterSteps " + std::to_string(m_quaterSteps) + " outside 0..65535 for Stepper " +
                 m_name,
             TCSI::eError);
        return;
    }
    m_stepper->moveWithResult(static_cast<uint16_t>(m_quaterSteps), mode, m_forward, 0);
    m_stepper->setEndCondition(edge, m_digitalInput);
    startTimeout(MOTION_TIMEOUT_MS);
    m_stepper->startMove();
}

void CCmdIOPStepperMove::releaseStepper()
{
    m_stepper->setEndCondition(IStepper::eNoEdge, nullptr);
    TCSI_ASSERT_TEXT(m_stepper->setMotionDoneCB(nullptr),
                     "stepper refused to clear the motion-done callback");
}

void CCmdIOPStepperMove::motionFinished(int32_t)
{
    releaseStepper();
    notifySuccessful();
}

void CCmdIOPStepperMove::onTimeout()
{
    trace("Stepper: " + m_name + " reached timeout!", TCSI::eError);
    releaseStepper();
    notifyFailed();
}

} // namespace IOPI
