// The machine controller's side of run-mode changes as the system manager calls it: the end
// of booting goes to the start-up investigation (while it exists), every completed change to
// the mode controller, and the boot log names each run mode entered. Called on the system
// manager's thread; it only posts events. It stores itself in the mode controller at
// construction and takes itself out again when destroyed.
#pragma once

#include "runtime/SYMI/IChangeRunModeCB.h"

#include <atomic>

namespace MAC
{

class CModeController;
class CStartupModeInvestigator;

class CChangeRunModeCB : public SYMI::IChangeRunModeCB
{
public:
    // A null mode controller is a broken invariant.
    explicit CChangeRunModeCB(CModeController* modeController);
    ~CChangeRunModeCB() override;

    // The mode controller never asks for a change while one runs: a broken invariant.
    void onRunModeChangeRejected() override;
    void onSystemStarted() override;
    void onRunModeChanged(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;

    // Set and cleared by the manager on its thread while the system manager may call.
    void setInvestigator(CStartupModeInvestigator* investigator) { m_investigator = investigator; }

private:
    CModeController* const m_modeController;
    std::atomic<CStartupModeInvestigator*> m_investigator{nullptr};
};

} // namespace MAC
