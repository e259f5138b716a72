// The mode master: the one component whose run-mode requests the system manager accepts. Mode
// wishes from the user interface (through the bus client), from scripts and subsystems (MACI
// messages) and from the start-up investigation end here. The statechart serialises them,
// refuses them while changes are locked or another change runs, keeps a history of the modes
// left for "previous mode" requests, locks the start of the main drive around every change (and
// refuses the change when the drive runs), asks the system manager to switch and announces the
// result with CMsgMACSystemModeChanged; refusals go out as CMsgMACRequestedSystemModeNotSet.
// Termination passes the same drive check.
//
//     ROOT
//       working                           (prepare terminate: straight to Terminate)
//         setInitialMode                  requests refused; evMACEnterInitialRunMode -->
//         ChangingMode
//           wait          -- initial UICalibration --> chageToUICalibration
//           chageToUICalibration -- evMACSystemManagerDone --> UICalibrationActive
//           UICalibrationActive
//         InMode          -- change allowed, previous (run) mode --> OkForModeChange
//                         -- evSYMTerminate --> OkForTermination
//         OkForModeChange -- evMACRestrictionSet --> ChangingMode; NotSet --> refuse, InMode
//         ChangingMode    -- evMACSystemManagerDone (announce) --> InMode
//         OkForTermination -- evMACRestrictionSet --> Terminate; NotSet --> InMode
//       Terminate                         final: takes nothing
//
// The start lock answer is matched to the controller's own request by its Id; answers meant for
// other lockers change nothing. Everything runs on the machine controller's thread: the
// controller must be constructed there (its message ends belong to the constructing thread),
// and the operations below are called there. It may only be destroyed in Terminate.
#pragma once

#include "machine_control/MAC/CModeChangeRestrictor.h"
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACChangeToPreviousSystemMode.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/CMsgMACUnlockAndChangeToPreviousSystemMode.h"
#include "machine_control/MACI/IMachineController.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "runtime/SYMI/IChangeRunModeCB.h"
#include "serialisation/TCSI/CObservableReactive.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MAC
{

class CModeController : public MACI::IMachineController, public TCSI::CObservableReactive
{
public:
    // A system mode: run mode and sub-mode.
    struct SMode
    {
        SYMI::ERunModes runMode = SYMI::Sewing;
        SYMI::ESYMISubModes subMode = SYMI::Default;
        bool operator==(const SMode&) const = default;
    };

    // What the controller asks of the system manager. The default serves the process's system
    // manager; tests give their own.
    class ISystemManagerPort
    {
    public:
        virtual ~ISystemManagerPort() = default;
        virtual void registerModeMaster(SYMI::IChangeRunModeCB* callback) = 0;
        virtual void changeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                   SYMI::IChangeRunModeCB* callback) = 0;
        virtual void terminate() = 0;
    };

    // The history keeps at most this many modes.
    static constexpr size_t HISTORY_LIMIT = 29;

    // A null thread is a broken invariant. The statechart starts in initialize.
    explicit CModeController(OMThread* thread, ISystemManagerPort* port = nullptr);
    // Once started, outside Terminate a broken invariant.
    ~CModeController() override;

    // IMachineController.
    void allowChangeRunMode(bool allow) override;
    void enterEmbroideryMode() override;
    void changeToPreviousMode() override;
    void changeToPreviousRunMode() override;
    void enterProductionTestMode(SYMI::ESYMISubModes subMode) override;
    void enterServiceMode(SYMI::ESYMISubModes subMode) override;
    void enterSetupMode(SYMI::ESYMISubModes subMode) override;
    void enterSewingMode() override;
    void enterStitchRegulatorMode(SYMI::ESYMISubModes subMode) override;
    void enterUICalibrationMode() override;
    void terminate() override;

    // The common path of the mode requests: refused at once while locked (and, with an error
    // trace, for a mode outside the tables), else queued for the statechart.
    void requestRunMode(int32_t runMode, int32_t subMode);
    // The first mode, from the start-up investigation; while locked a broken invariant.
    void enterInitialRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    void setChangeRunModeCB(SYMI::IChangeRunModeCB* callback) { m_changeRunModeCB = callback; }
    // The system manager has done the requested change (posted, any thread).
    void onSystemManagerDone();

    // Phases, called by the manager.
    void initialize(SYMI::CStepTokenPtr token);
    void readConfiguration() { m_restrictor.readConfiguration(); }
    void resolveRelations() { m_restrictor.resolveRelations(); }
    // Termination comes from the system manager: the controller goes to Terminate (releasing
    // the start lock) without asking the system manager to terminate again.
    void prepareTerminate(SYMI::CStepTokenPtr token);

    // State, read on the controller's thread or while it is idle.
    const SMode& getCurrentMode() const { return m_current; }
    const SMode& getPreviousMode() const { return m_previous; }
    int32_t getLockCount() const { return m_lockCount; }
    const std::vector<SMode>& getHistory() const { return m_history; }
    const CModeChangeRestrictor& getRestrictor() const { return m_restrictor; }

    // Message handlers (the controller's thread).
    void onMessage(const MACI::CMsgMACChangeSystemMode& message);
    void onMessage(const MACI::CMsgMACChangeToPreviousSystemMode& message);
    void onMessage(const MACI::CMsgMACLockSystemMode& message);
    void onMessage(const MACI::CMsgMACUnlockAndChangeToPreviousSystemMode& message);
    void onMessage(const UMSI::CMsgUMSDisableStartResult& message);
    void onMessage(const PARI::CMsgPARParameterChanged& message);

    template <class Msg> class TReceiver;

private:
    void buildStatechart();
    void post(OMEvent* event);
    void sendNotSet(const SMode& mode);
    void sendNotSetNone();
    // Refusals of the requests that states in a change or in the first mode do not take.
    void refuseRequests(OMState& state);
    void requestStartLock();
    void releaseStartLock();
    void checkStitchRegulatorFoot();
    void push(const SMode& mode);
    SMode takePreviousRunMode();
    void refuse();

    ISystemManagerPort* m_port;
    SYMI::IChangeRunModeCB* m_changeRunModeCB = nullptr;
    SMode m_current;
    SMode m_previous;
    int32_t m_lockCount = 0;
    std::vector<SMode> m_history;
    // The history as it was when InMode was left, put back when the change is refused.
    std::vector<SMode> m_historyBeforeChange;
    CModeChangeRestrictor m_restrictor;
    // The serial number of the start lock request waiting for its answer; 0 when none waits.
    uint32_t m_pendingLockId = 0;
    // Termination was started by the system manager.
    bool m_systemTerminating = false;

    std::unique_ptr<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender> m_changed;
    std::unique_ptr<MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender>
        m_notSet;
    std::unique_ptr<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender> m_disableStart;
    std::vector<std::unique_ptr<MSGI::IMsgReceiver>> m_receivers;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver> m_footReceiver;

    OMState* m_terminate = nullptr;
};

} // namespace MAC
