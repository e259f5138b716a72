/*
 * Turns a stepper command into calls on one stepper: prepare hands over strategy, distance and
 * time budget, execute starts the motion. Prepare answers its callback before it returns, while
 * execute keeps the callback until the stepper's interrupt reports the end. A missing stepper or a
 * refused motion is answered as a failure, so the command is not left waiting.
 */
#include "io/UHD/CStepperCmdExecutorMove.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IStepper.h"
#include "io/UHD/IStepperCmd.h"
#include "io/UHD/UHDTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UHD
{

CStepperCmdExecutorMove::CStepperCmdExecutorMove(const std::string& stepperName)
    : m_stepperName(stepperName)
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(registry != nullptr, "no I/O point registry");
    // An unknown name still gives a usable object with a null stepper, which the other methods
    // check for.
    m_stepper = IOPI::IStepper::castFrom(registry->getIOPoint(stepperName));
    if (m_stepper == nullptr)
        trace(TCSI::eError, "CStepperCmdExecutorMove: no stepper named '" + stepperName + "'");
}

void CStepperCmdExecutorMove::refuse(const char* what, IStepperCmdExecutorCB* callback)
{
    trace(TCSI::eError, "CStepperCmdExecutorMove: stepper '" + m_stepperName + "' " + what);
    callback->executorFailed();
}

void CStepperCmdExecutorMove::prepare(IStepperCmd* command, IStepperCmdExecutorCB* callback)
{
    TCSI_ASSERT(command != nullptr && callback != nullptr);
    if (m_stepper == nullptr)
    {
        refuse("is not registered", callback);
        return;
    }
    // The strategy goes in first, so that the motion is prepared with this command's ramp and not
    // the previous one's.
    m_stepper->setRampStrategy(command->getRampStrategy());
    // With a trigger value of 20000 the stepper gets a budget of 12000 us.
    if (!m_stepper->doPrepareMotion(command->getDistance(),
                                    command->getTriggerValue() - RESERVE_US))
    {
        refuse("refused to prepare the motion", callback);
        return;
    }
    callback->executorPrepared();
}

void CStepperCmdExecutorMove::execute(IStepperCmd* command, IStepperCmdExecutorCB* callback)
{
    (void)command;
    TCSI_ASSERT(callback != nullptr);
    if (m_stepper == nullptr)
    {
        refuse("is not registered", callback);
        return;
    }
    // Kept before the start, because the end may be reported from the stepper's thread before
    // doExecuteMotion returns.
    keepCallback(callback);
    if (!m_stepper->doExecuteMotion(this))
    {
        // A stepper that reported the end before refusing has had its one report.
        if (detach(callback))
            refuse("refused to execute the motion", callback);
    }
}

void CStepperCmdExecutorMove::setRampStrategy(IOPI::IStepperRampStrategyPtr strategy)
{
    if (m_stepper != nullptr)
        m_stepper->setRampStrategy(strategy);
}

} // namespace UHD
