// A loop: runs its child "RepeatCount" times (0 or less: until stopped) and takes the outcome
// of the last run, or ends at the first failure when "AbortOnFailure" is set. The child is
// started again from the repeat's callback, without a new prepare. A loop whose runs do not wait
// would hold its thread (the window thread, say) until it ends, for good when it runs until
// stopped: after RUNS_PER_TICK runs within one tick it lets one tick pass before the next run,
// counted or not. Runs that wait let ticks pass themselves and are never held back.
#pragma once

#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <memory>

namespace CMDI
{

class CCmdRepeat : public ACmdContainer
{
    CMDI_COMMAND(CCmdRepeat)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    bool traceComplexAttributes() override { return false; }
    void childFailed() override;
    void childSucceeded() override;

    static constexpr uint32_t RUNS_PER_TICK = 20;

protected:
    void doExecute() override;
    void getChildren(std::vector<ICmd*>& out) override;
    void onTimeout() override;

private:
    // Starts the next run, or lets a tick pass first (see above).
    void runAgain();

    int32_t m_repeatCount = 0;
    bool m_abortOnFailure = false;
    std::unique_ptr<ICmd> m_commandRepeat;
    int32_t m_executionsLeft = 0;
    uint64_t m_runsTick = 0;
    uint32_t m_runsThisTick = 0;
};

} // namespace CMDI
