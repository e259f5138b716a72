// A stepper command: one job for a stepper (move to a target, run a script, calibrate, set a
// strategy, or a sequence of two), handed to a stepper command runner that prepares it through
// its executor, arms its trigger, executes it when the trigger fires and reports it done.
//
// The command sits between the runner (its callback) and the hardware: it is the trigger's
// and the executor's callback and forwards their reports. While a command waits for its
// trigger, a newer command of the same kind may be merged into it (mergeWith), so a stepper
// still waiting for its window always moves to the newest target. Deleting a command detaches
// it from its executor, so a late report of a running motion reaches nothing.
//
// Built and used on the stepper handler's thread; the executor's reports may come from any
// thread and are only posted on by the callback.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"
#include "io/UHD/IStepperCmdExecutor.h"
#include "io/UHD/IStepperCmdTrigger.h"

#include <cstdint>

namespace UHD
{

class IStepperCmd : public IStepperCmdTrigger::IStepperCmdTriggerCB,
                    public IStepperCmdExecutor::IStepperCmdExecutorCB
{
public:
    // Whoever follows the command: its runner, or a composite for its children.
    class IStepperCmdCB
    {
    public:
        virtual ~IStepperCmdCB() = default;
        virtual void cmdDone() = 0;
        virtual void cmdFailed() {}
        virtual void cmdPrepared() = 0;
        virtual void cmdTriggered() = 0;
    };

    IStepperCmd(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor)
        : m_executor(executor), m_trigger(trigger)
    {
    }
    ~IStepperCmd() override;
    IStepperCmd(const IStepperCmd&) = delete;
    IStepperCmd& operator=(const IStepperCmd&) = delete;

    void triggered() override;
    virtual void execute();
    virtual void finished();
    virtual bool mergeWith(IStepperCmd* other) = 0;
    virtual int32_t getTargetPosition() = 0;
    virtual int32_t getMotionDuration() = 0;
    virtual int32_t getTriggerValue();
    virtual int32_t getDistance() = 0;
    virtual IOPI::IStepperRampStrategyPtr getRampStrategy() = 0;
    virtual void prepare();
    // true: arms the trigger, or reports triggered at once without one; false: resets the
    // trigger.
    virtual void prepared(bool arm);

    void executorDone() override;
    void executorFailed() override;
    void executorPrepared() override;

    void setCallback(IStepperCmdCB* callback) { m_callback = callback; }
    IStepperCmdCB* getCallback() const { return m_callback; }
    void setMergeable(bool mergeable) { m_mergeable = mergeable; }
    bool isMergeable() const { return m_mergeable; }
    void setTrigger(IStepperCmdTrigger* trigger) { m_trigger = trigger; }
    IStepperCmdTrigger* getTrigger() const { return m_trigger; }
    IStepperCmdExecutor* getExecutor() const { return m_executor; }

private:
    bool m_mergeable = true;
    IStepperCmdCB* m_callback = nullptr;
    IStepperCmdExecutor* m_executor;
    IStepperCmdTrigger* m_trigger;
};

} // namespace UHD
