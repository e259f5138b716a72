// The service test master: whether a single service test is running, and the serial link that
// the production tests TestMainMotor and TestStartStopUnit need. The mode master makes it, starts
// it, hands it every test sub-mode the machine enters (with the run mode it chose for the test)
// and takes it through mode changes and termination; the command listener's start and stop
// commands reach it through the mode master. Everything runs on the service thread.
//
//     ROOT
//       uninitialized     evSRCstart --> inTestMode; evSRCprepareTerminate --> terminating
//       terminating       evSRCterminate --> ROOT.state_13
//       ROOT.state_13     (final)
//       inTestMode        evSRCprepareModeChange: the handed-over test forgotten --> uninitialized
//                         evSRCprepareTerminate: termination hand-over --> terminating
//         prepared        evSRCstartTest --> running; evSRCconditionsViolated --> idle
//           ready         evSRCstopTest: consumed; FOOT_ANSWER_MS: the presser-foot interface
//           running       evSRCstopTest --> ready
//         idle            evSRCconditionsFulfilled --> prepared
//
// The termination hand-over stops the component (which posts evSRCterminate) and releases the
// prepare-terminate step token, the last copy of the subsystem's step. Events the active states
// do not take are dropped.
//
// In Setup::UploadSoftware a started test is the software update: running answers eTestRunning
// on the bus and, once it has looked at the card (UPDATE_CHECK_MS later), eTestFailed with the
// reason traced as an error: no update image on the card, an image whose SHA-256 the machine's
// trust list does not hold, or, for a trusted one, that this machine cannot install a program
// image (the simulated machine runs from its host's files); then ready again.
//
// The presser-foot interface (sub-mode InterfacePresserFoot, page 4m) has no test of its own to
// start: FOOT_ANSWER_MS after the sub-mode's start (the screens' entry, which sets their test
// state back to 0, is done by then) the test master answers the interface's state, eTestPassed
// while a stitch-regulator foot is installed on it (ZLT_PRESSER_FOOT_INSTALLED true, as the
// foot's availability check last published it) and eTestFailed while none is, and answers again
// at every change of that parameter until the sub-mode is left.
//
// The mode master
// hands over no other Setup sub-mode, so the sub-mode is forgotten at every mode change: a start
// in the calibration that follows an update attempt is not the update's.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "service_mode/SRC/IReactive.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SRC
{

class CServiceOutputGenerator;
class CServicePersistentIO;
class CSRMIOAdapter;

class CServiceTestMaster : public IReactive, public TCSI::CObservableReactive
{
public:
    // The update image a card brings in, found in its AppData folder.
    static constexpr const char* UPDATE_IMAGE = "t52update.img";
    static constexpr int UPDATE_CHECK_MS = 500;
    static constexpr int FOOT_ANSWER_MS = 200;

    CServiceTestMaster(CServiceOutputGenerator* outputGenerator, CServicePersistentIO* persistentIO,
                       OMThread* thread);
    ~CServiceTestMaster() override;

    // IReactive.
    void reinitialize() override;
    bool start() override;
    bool prepareModeChange(SYMI::CStepTokenPtr token) override;
    bool prepareTerminate(SYMI::CStepTokenPtr token) override;
    // Makes the serial link on the first ProductionTest entry of TestMainMotor or
    // TestStartStopUnit; never refuses. The entry is traced at level Info.
    bool enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                      SYMI::CStepTokenPtr token) override;
    void terminate() override;
    bool startComponent() override;
    void stopComponent() override;

    bool readConfiguration() { return true; }
    bool resolveRelations() { return true; }
    // The service keys' and the upper shaft security's codes: traced at level Info, no action.
    void handleServiceCommand(int code);

    // The serial link, or null.
    CSRMIOAdapter* getUartAdapter() const { return m_uartAdapter.get(); }

    // Why the card's update cannot be installed (the image missing, untrusted or not
    // installable here), naming the image.
    static std::string whyUpdateFails();

private:
    // The foot's installation as the availability check publishes it, on the service thread.
    class CFootInstalledReceiver
        : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        explicit CFootInstalledReceiver(CServiceTestMaster& master);
        using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
        void receive(const PARI::CMsgPARParameterChanged& message) override;

    private:
        CServiceTestMaster& m_master;
    };

    void buildStatechart();
    void handOverTermination();
    // Back to no test handed over, as after the boot.
    void forgetTest();
    bool isSoftwareUpdate() const;
    // After the entry into the test mode: whether the presser-foot interface is answered.
    void onTestModeStarted();
    // Passed while the parameter (null: not yet published) says a foot is installed.
    void answerFootInstalled(const PARI::CParameterPtr& installed);
    static void respond(int32_t response);

    SYMI::CStepTokenPtr m_stepToken;
    SYMI::ERunModes m_runMode = SYMI::Sewing;
    SYMI::ESYMISubModes m_subMode = SYMI::Default;
    std::unique_ptr<CSRMIOAdapter> m_uartAdapter;
    // While the presser-foot interface's sub-mode is entered and started.
    bool m_answersFootInstalled = false;
    CFootInstalledReceiver m_footInstalled{*this};
    // Kept for the tests that exchange data over the link; not used yet.
    [[maybe_unused]] CServiceOutputGenerator* m_outputGenerator;
    [[maybe_unused]] CServicePersistentIO* m_persistentIO;
};

} // namespace SRC
