// Runs a prepared motion of Steps within MaxTimeUs microseconds (each a variable name or a
// number) under the stepper's ramp strategy.
#pragma once

#include "io/IOPI/ACmdIOPStepper.h"

namespace IOPI
{

class CCmdIOPStepperExecuteMotion : public ACmdIOPStepper
{
    CMDI_COMMAND(CCmdIOPStepperExecuteMotion)

public:
    using CStepperMotionCB = CStepperCmdCompletion;

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;
    void motionFinished(int32_t) override { notifySuccessful(); }
    const std::string& stepperName() const override { return m_stepperName; }

private:
    std::string m_stepperName;
    std::string m_steps;
    std::string m_maxTimeUs;
};

} // namespace IOPI
