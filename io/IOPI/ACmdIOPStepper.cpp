#include "io/IOPI/ACmdIOPStepper.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IStepper.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

ACmdIOPStepper::~ACmdIOPStepper() = default;

void ACmdIOPStepper::makeCompletion()
{
    if (m_completion == nullptr)
        m_completion = std::make_unique<CStepperCmdCompletion>(getSession()->getThread(),
                                                               [this](int32_t remaining) {
                                                                   if (isExecuting())
                                                                       motionFinished(remaining);
                                                               });
}

CStepperCmdCompletion& ACmdIOPStepper::completion()
{
    TCSI_ASSERT_TEXT(m_completion != nullptr, "stepper command without its statechart");
    return *m_completion;
}

void ACmdIOPStepper::doStop()
{
    m_completion.reset();
}

void ACmdIOPStepper::onTimeout()
{
    fail("Stepper: " + stepperName() + " reached timeout!", TCSI::eError);
}

bool ACmdIOPStepper::numberFrom(const char* attribute, const std::string& text, int32_t& value)
{
    value = 0;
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
    return IStepper::eNoEdge;
}

void ACmdIOPStepper::resolveStepper(const std::string& name)
{
    if (m_stepper == nullptr)
        m_stepper = lookUp<IStepper>(name);
}

void ACmdIOPStepper::resolveInput(const std::string& name, bool openAndActivate)
{
    if (m_digitalInput != nullptr || name.empty())
        return;
    m_digitalInput =
        openAndActivate ? lookUpAndOpen<IDigitalInput>(name) : lookUp<IDigitalInput>(name);
}

} // namespace IOPI
