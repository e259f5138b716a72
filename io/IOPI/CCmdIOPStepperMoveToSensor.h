// Runs a prepared motion of Steps (a variable name or a number) until an edge of a digital
// input and writes the steps left over into the variable RemainingStepsToSensor.
#pragma once

#include "io/IOPI/ACmdIOPStepper.h"

namespace IOPI
{

class CCmdIOPStepperMoveToSensor : public ACmdIOPStepper
{
    CMDI_COMMAND(CCmdIOPStepperMoveToSensor)

public:
    using CStepperMotionToSensorCB = CStepperCmdCompletion;

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;
    void motionFinished(int32_t remainingSteps) override;
    const std::string& stepperName() const override { return m_stepperName; }

private:
    std::string m_stepperName;
    std::string m_steps;
    std::string m_endCondition;
    std::string m_digitalInputName;
    std::string m_remainingStepsToSensor;
};

} // namespace IOPI
