// The executor of moves: drives one named stepper point through the command's ramp strategy.
// prepare loads the strategy and the motion (the command's distance, and the trigger's window
// time less a reserve of 8000 us as budget); execute starts it, and the stepper's end-of-motion
// callback (from the stepper's thread) reports done.
//
// The stepper is looked up by name when the executor is built; a name that is no registered
// stepper, or a stepper that refuses the motion, makes the command fail with a trace naming
// the stepper, never ends the process.
#pragma once

#include "io/IOPI/IInterruptCB.h"
#include "io/UHD/IStepperCmdExecutor.h"

#include <string>

namespace IOPI
{
class IStepper;
}

namespace UHD
{

class CStepperCmdExecutorMove : public IStepperCmdExecutor, public IOPI::IInterruptCB
{
public:
    static constexpr int32_t RESERVE_US = 8000;

    // No installed point registry is a broken invariant.
    explicit CStepperCmdExecutorMove(const std::string& stepperName);

    void execute(IStepperCmd* command, IStepperCmdExecutorCB* callback) override;
    void prepare(IStepperCmd* command, IStepperCmdExecutorCB* callback) override;
    void setRampStrategy(IOPI::IStepperRampStrategyPtr strategy) override;

    void onInterrupt() override { reportDone(); }

    const std::string& getStepperName() const { return m_stepperName; }
    IOPI::IStepper* getStepper() const { return m_stepper; }

private:
    void refuse(const char* what, IStepperCmdExecutorCB* callback);

    std::string m_stepperName;
    IOPI::IStepper* m_stepper = nullptr;
};

} // namespace UHD
