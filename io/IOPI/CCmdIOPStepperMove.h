// Moves a stepper by QuaterSteps in a motion mode ("HalfSteps", "QuarterSteps", "EighthSteps",
// else full steps), forwards or back, optionally until an edge of a digital input. A stepper
// with a ramp strategy prepares the motion and runs it to the sensor; one without runs the
// stepwise form (moveWithResult, setEndCondition, startMove), which takes at most 65535 steps.
#pragma once

#include "io/IOPI/ACmdIOPStepper.h"

namespace IOPI
{

class CCmdIOPStepperMove : public ACmdIOPStepper
{
    CMDI_COMMAND(CCmdIOPStepperMove)

public:
    using CStepperMove = CStepperCmdCompletion;

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;
    void onTimeout() override;
    void motionFinished(int32_t remainingSteps) override;
    void motionStopped() override { releaseStepper(); }
    const std::string& stepperName() const override { return m_name; }

private:
    void releaseStepper();
    static int motionModeCode(const std::string& text);

    std::string m_name;
    int32_t m_quaterSteps = 0;
    std::string m_motionMode;
    bool m_forward = true;
    std::string m_endCondition;
    std::string m_digitalInputName;
};

} // namespace IOPI
