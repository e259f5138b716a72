// The executor of script commands: prepare loads the command's script into a new script
// executer on the calling thread (failing when it cannot be loaded), execute starts it and
// lets it end itself; the script's result reports done or failed.
//
// Only the newest prepared executer is kept: preparing again terminates one not yet run. An
// executer that still runs when the executor goes is discarded, so it never reports to it.
// Runs on the stepper handler's thread, where the executer runs the script too.
#pragma once

#include "io/UHD/IStepperCmdExecutor.h"
#include "scripts/CMDI/CCmdExecuter.h"

namespace UHD
{

class CStepperCmdExecutorScript : public IStepperCmdExecutor,
                                  public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    CStepperCmdExecutorScript() = default;
    ~CStepperCmdExecutorScript() override;

    void execute(IStepperCmd* command, IStepperCmdExecutorCB* callback) override;
    void prepare(IStepperCmd* command, IStepperCmdExecutorCB* callback) override;

    void scriptFailed() override
    {
        m_running = nullptr;
        reportFailed();
    }
    void scriptSuccessful() override
    {
        m_running = nullptr;
        reportDone();
    }

    bool hasPreparedScript() const { return m_executer != nullptr; }

private:
    void dropExecuter();

    CMDI::CCmdExecuter* m_executer = nullptr;
    // The executer started by execute until it reports; it ends itself after its report.
    CMDI::CCmdExecuter* m_running = nullptr;
};

} // namespace UHD
