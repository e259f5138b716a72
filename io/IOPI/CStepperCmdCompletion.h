// The completion statechart of the stepper script commands: a reactive on the session's thread
// that takes the stepper's end-of-motion callbacks (from whatever thread the stepper reports
// on, or inside the executing call), keeps the remaining steps and posts its one embedded
// evIOPIOnStepperMotorInterrupt to itself; in its state working the event hands the end to
// the owning command on the session's thread.
//
//     ROOT
//     └── working        evIOPIOnStepperMotorInterrupt → owner's motion end (stays)
#pragma once

#include "io/IOPI/IInterruptCB.h"
#include "io/IOPI/IOPIEvents.h"
#include "io/IOPI/IStepper.h"
#include "platform/oxf/OMReactive.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace IOPI
{

class CStepperCmdCompletion : public OMReactive,
                              public IInterruptCB,
                              public IStepper::IStepperMotionDoneCB
{
public:
    // A null thread or owner, or a behaviour that does not start, is a broken invariant.
    CStepperCmdCompletion(OMThread* thread, std::function<void(int32_t remaining)> owner);
    ~CStepperCmdCompletion() override;

    void onInterrupt() override;
    void onMotionDone(bool completed, int32_t remainingSteps) override;

private:
    void post();

    evIOPIOnStepperMotorInterrupt m_event;
    std::atomic<int32_t> m_remainingSteps{0};
    std::function<void(int32_t)> m_owner;
};

} // namespace IOPI
