// The hardware side of a stepper command: prepares and executes it (a stepper point's motion,
// a command script) and reports to the executor callback of the running operation, which may
// arrive from another thread (a stepper's end-of-motion callback).
//
// The callback is kept under a lock of its own so that a command being deleted can detach
// itself (detach) while a late report is on its way: the report then reaches nothing.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "io/IOPI/IStepperRampStrategy.h"

namespace UHD
{

class IStepperCmd;

class IStepperCmdExecutor
{
public:
    class IStepperCmdExecutorCB
    {
    public:
        virtual ~IStepperCmdExecutorCB() = default;
        virtual void executorDone() = 0;
        virtual void executorFailed() {}
        virtual void executorPrepared() = 0;
    };

    virtual ~IStepperCmdExecutor() = default;
    virtual void execute(IStepperCmd* command, IStepperCmdExecutorCB* callback) = 0;
    virtual void prepare(IStepperCmd* command, IStepperCmdExecutorCB* callback) = 0;
    // An executor without a stepper has no strategy to set: a broken invariant.
    virtual void setRampStrategy(IOPI::IStepperRampStrategyPtr strategy);

    // Forgets callback when it is the callback of the running operation; false when it was not
    // (it has had its report already, or never was).
    bool detach(IStepperCmdExecutorCB* callback);

protected:
    void keepCallback(IStepperCmdExecutorCB* callback);
    // Takes the kept callback (cleared) and reports done or failed to it, under the lock.
    void reportDone();
    void reportFailed();

private:
    CMutex m_callbackMutex;
    IStepperCmdExecutorCB* m_callback = nullptr;
};

} // namespace UHD
