// The runner of one subsystem manager: a small statechart on the manager's own thread that
// calls the manager's phase operations there, one step per event from the system manager.
//
// Booting: create, resolve relations and read configuration are synchronous (the runner
// reports done, or a fatal error on false, when the operation returns); initialise, calibrate
// and post-calibrate take a step token and complete when the manager lets its last copy go.
// After booting the runner enters run modes, starts them and prepares mode changes on request.
// Termination takes two events: the first prepares (doShutdown when running, then
// doPrepareTerminate), the second terminates (doTerminate), reported 5 ms later; then the
// statechart ends, the framework deletes the runner on the manager's thread, and the runner
// deletes its manager. A runner answers termination in every state, also while booting: a
// manager that was never created is not asked to prepare or terminate.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/ERunModes.h"
#include "runtime/SYMI/IManagerCB.h"

#include <cstddef>

namespace SYMI
{
class ISubSystemMGR;
}

namespace SYM
{

class CSubSystemRunner : public OMReactive, public SYMI::IManagerCB
{
public:
    // Takes ownership of the manager; binds to its thread (which it must have) and starts.
    CSubSystemRunner(SYMI::ISubSystemMGR* manager, SYMI::IManagerCB* systemCB);
    ~CSubSystemRunner() override;

    // The callback of the runner's step tokens: forwarded to the system manager.
    void onDone() override;
    void onFatalError() override;

    // Posting by the system manager; a refused event is a broken invariant, except the fatal
    // error, whose refusal is ignored.
    void postNextStep();
    void postEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    void postPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    void postTerminate();
    void postFatalError();
    void postSystemInitialized();
    void postSystemCalibrated();

    SYMI::ISubSystemMGR* getManager() const { return m_manager; }
    const char* getName() const;

private:
    // The pause between doTerminate and the report that termination is done.
    static constexpr uint16_t TERMINATED_TIMEOUT = 1;
    static constexpr uint32_t TERMINATED_PAUSE_MS = 5;

    void buildStatechart();
    void reportSynchronous(bool ok);
    void post(OMEvent* event);

    SYMI::ISubSystemMGR* m_manager;
    SYMI::IManagerCB* m_systemCB;
    // Set by the create step: only a created manager takes part in termination.
    bool m_created = false;
};

} // namespace SYM
