/*
 * Takes a stepper move from its start to one of its ends for the derived commands. executeToSensor
 * starts the motion with the completion statechart as its listener; the end then comes from that
 * completion, from "$abort", from the timeout or from a stop. m_moving tells whether there is a
 * motion to stop, and m_observed whether a variable context still calls this command. The
 * statechart has to exist before a motion starts.
 */
#include "io/IOPI/ACmdIOPStepper.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IStepper.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

ACmdIOPStepper::~ACmdIOPStepper()
{
    if (m_moving && m_stepper != nullptr)
        (void)m_stepper->stopMotion();
    motionEnded();
}

void ACmdIOPStepper::makeCompletion()
{
    // The callback clears the motion before it asks isExecuting, so a late completion still takes
    // the observer off but never reaches motionFinished.
    if (m_completion == nullptr)
        m_completion = std::make_unique<CStepperCmdCompletion>(getSession()->getThread(),
                                                               [this](int32_t remaining) {
                                                                   motionEnded();
                                                                   if (isExecuting())
                                                                       motionFinished(remaining);
                                                               });
}

bool ACmdIOPStepper::executeToSensor(int edge)
{
    CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double abort = 0.0;
    // Only a "$abort" that exists at this moment is observed; one defined during the motion is not
    // heard.
    if (variables != nullptr && variables->getVariable("$abort", abort))
    {
        variables->addVariableChangedCB(this);
        m_observed = variables;
    }
    // Set before the start: a completion heard during the call clears the flag, and setting it
    // afterwards would mark an ended motion as running.
    m_moving = true;
    if (!m_stepper->doExecuteMotionToSensor(edge, m_digitalInput, &completion()))
    {
        motionEnded();
        return false;
    }
    return true;
}

void ACmdIOPStepper::onVariableChanged(const std::string& name, double value)
{
    // Setting "$abort" back to 0 stops nothing, nor does a change that arrives when no motion is
    // under way.
    if (name != "$abort" || value == 0.0 || !m_moving || !isExecuting())
        return;
    // Left observing: the context is calling its observers now; the next end takes it off.
    m_moving = false;
    (void)m_stepper->stopMotion();
    motionStopped();
    trace("Stepper: " + stepperName() + " stopped", TCSI::eInfo);
    notifySuccessful();
}

void ACmdIOPStepper::motionEnded()
{
    m_moving = false;
    // May run repeatedly: once the observer is off, further calls change nothing.
    if (m_observed != nullptr)
        m_observed->removeVariableChangedCB(this);
    m_observed = nullptr;
}

CStepperCmdCompletion& ACmdIOPStepper::completion()
{
    TCSI_ASSERT_TEXT(m_completion != nullptr, "stepper command without its statechart");
    return *m_completion;
}

void ACmdIOPStepper::doStop()
{
    if (m_moving && m_stepper != nullptr)
        (void)m_stepper->stopMotion();
    motionEnded();
    // Destroyed last, because the stepper was given its address for the motion that has just been
    // stopped.
    m_completion.reset();
}

void ACmdIOPStepper::onTimeout()
{
    if (m_moving && m_stepper != nullptr)
        (void)m_stepper->stopMotion();
    motionEnded();
    fail("Stepper: " + stepperName() + " reached timeout!", TCSI::eError);
}

bool ACmdIOPStepper::numberFrom(const char* attribute, const std::string& text, int32_t& value)
{
    value = 0;
    // A variable wins over the number: "250" means 250 only when no variable has that name.
    // Without such a variable "250ms" also gives 250.
    if (getVariableAsLong(text, value) || parseLeadingNumber(text, value))
        return true;
    trace(std::string(attribute) + "-Variable: " + text + " not defined!", TCSI::eError);
    return false;
}

int ACmdIOPStepper::endConditionCode(const std::string& text)
{
    if (text == "PositiveEdge")
        return IStepper::eRisingEdge;
    if (text == "NegativeEdge")
        return IStepper::eFallingEdge;
    if (text == "BothEdges")
        return IStepper::eBothEdges;
    // The comparison is exact, so a different spelling or case ends here too.
    return IStepper::eNoEdge;
}

void ACmdIOPStepper::resolveStepper(const std::string& name)
{
    // A stepper once found is kept; a failed lookup is tried again at the next call.
    if (m_stepper == nullptr)
        m_stepper = lookUp<IStepper>(name);
}

void ACmdIOPStepper::resolveInput(const std::string& name, bool openAndActivate)
{
    // An empty name leaves m_digitalInput null without any text, so the caller decides whether an
    // input is required.
    if (m_digitalInput != nullptr || name.empty())
        return;
    m_digitalInput =
        openAndActivate ? lookUpAndOpen<IDigitalInput>(name) : lookUp<IDigitalInput>(name);
}

} // namespace IOPI
