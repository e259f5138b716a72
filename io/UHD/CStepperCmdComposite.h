// Two stepper commands run as one: the runner prepares, arms and executes the composite like
// any command, while the composite's own chart prepares and executes the first command, then
// prepares the second and executes it straight away (its trigger never armed), and reports
// done after the second. A child that fails makes the composite report failure.
//
//     ROOT
//     ├── idle            evPrepared (own prepare): prepare first → preparingCmd1
//     ├── preparingCmd1   evPrepared (first's report): report prepared → cmd1Prepared
//     ├── cmd1Prepared    evTriggered (own execute): execute first → executingCmd1
//     │                   evPrepared (prepare after a merge): prepare first → preparingCmd1
//     ├── executingCmd1   evDone: prepare second → preparingCmd2
//     ├── preparingCmd2   evPrepared: execute second → executingCmd2
//     ├── executingCmd2   evDone: report done → done
//     └── done
//     any state: evFailed (a child failed): report failed → done
//
// The chart runs on the thread given at construction (the runner's); the children's reports
// only post the composite's own events, so they may come from any thread.
#pragma once

#include "io/UHD/IStepperCmd.h"
#include "io/UHD/UHDEvents.h"
#include "platform/oxf/OMReactive.h"

#include <algorithm>
#include <cstdint>

namespace UHD
{

class CStepperCmdComposite : public OMReactive,
                             public IStepperCmd,
                             public IStepperCmd::IStepperCmdCB
{
public:
    // Takes both commands, which follow the composite's trigger; a null command or thread is
    // a broken invariant.
    CStepperCmdComposite(IStepperCmdTrigger* trigger, IStepperCmd* first, IStepperCmd* second,
                         OMThread* thread);
    ~CStepperCmdComposite() override;

    void execute() override { post(m_evTriggered); }
    bool mergeWith(IStepperCmd* other) override;
    int32_t getTargetPosition() override { return m_second->getTargetPosition(); }
    // Saturated: each part's duration may already be.
    int32_t getMotionDuration() override
    {
        const int64_t sum =
            static_cast<int64_t>(m_first->getMotionDuration()) + m_second->getMotionDuration();
        return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
    int32_t getDistance() override { return 0; }
    IOPI::IStepperRampStrategyPtr getRampStrategy() override { return {}; }
    void prepare() override { post(m_evPrepared); }

    void cmdDone() override { post(m_evDone); }
    void cmdFailed() override { post(m_evFailed); }
    void cmdPrepared() override { post(m_evPrepared); }
    void cmdTriggered() override {}

    IStepperCmd* getFirst() const { return m_first; }
    IStepperCmd* getSecond() const { return m_second; }

private:
    void post(OMEvent& event);

    evStepperCmdDone m_evDone;
    evStepperCmdPrepared m_evPrepared;
    evStepperCmdTriggered m_evTriggered;
    evStepperCmdFailed m_evFailed;
    IStepperCmd* m_first;
    IStepperCmd* m_second;
};

} // namespace UHD
