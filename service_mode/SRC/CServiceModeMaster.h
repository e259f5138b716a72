// The service mode master: it mirrors the run mode and sub-mode while the machine is in Service,
// Setup (UploadSoftware) or ProductionTest, holds the production-test configuration, tells the
// machine controller's start-up investigation whether the machine is to start in production
// test, and walks the production-test steps as the operator confirms them. It owns the test
// master and hands it every test sub-mode. Everything runs on the service thread; only
// getPreferredMode is called from elsewhere (it posts).
//
//     ROOT
//       configured                        evSRCprepareTerminate: hand-over --> terminating
//         initialized                     evSRCenterProductionTest --> inProductionTest
//                                         evSRCenterPamTest --> inPamTest
//                                         evSRCenterCoverTest --> inCoverTest
//                                         evSRCenterServiceMode (home = Idle) --> inService
//                                         evSRCenterTestMode: enter the test --> inTestMode
//                                         evSRCenterOtherMode --> other_mode
//                                         evSRCgetPTMode: answer --> initialized
//         inTestMode                      evSRCconfirmTest: the operator's confirmation
//                                         evSRCstopTest: to the test master
//                                         evSRCstartTest --> testRunning
//                                         evSRCprepareModeChange --> initialized
//         testRunning                     evSRCstopTest --> inTestMode
//         other_mode                      evSRCprepareModeChange --> initialized
//         service_or_production_test_mode evSRCprepareModeChange --> initialized
//           inService
//           productionTest  (history)     evSRCstart: publish the statuses --> productionTest
//             inProductionTest
//             inPamTest     (default)
//             inCoverTest
//       terminating                       evSRCterminate --> ROOT.state_66
//       ROOT.state_66       (final)
//     ROOT, in every state: evSRCgetPTMode: answer
//
// A run-mode entry that continues in the statechart keeps its step token in m_stepToken until
// the transition that ends it releases the token, so the system manager's step completes only
// then; every other entry completes at once. Events the active states do not take are dropped.
#pragma once

#include "serialisation/TCSI/CObservableReactive.h"
#include "service_mode/SRC/IReactive.h"
#include "service_mode/SRCI/IPTCModeChecker.h"

#include <memory>

namespace SRC
{

class CMainMode;
class CServiceOutputGenerator;
class CServicePersistentIO;
class CServiceTestMaster;
class CTestConfiguration;

class CServiceModeMaster : public SRCI::IPTCModeChecker,
                           public IReactive,
                           public TCSI::CObservableReactive
{
public:
    CServiceModeMaster(CServiceOutputGenerator* outputGenerator, CServicePersistentIO* persistentIO,
                       OMThread* thread);
    ~CServiceModeMaster() override;

    // IPTCModeChecker: posts the question; the answer comes on the service thread. Any thread.
    void getPreferredMode(SRCI::IPTCPreferredModeCB* callback) override;
    // The answer: (home sub-mode known, home sub-mode, ProductionTest). A null callback is a
    // broken invariant.
    virtual void answerPreferredMode(SRCI::IPTCPreferredModeCB* callback);

    // IReactive.
    bool prepareTerminate(SYMI::CStepTokenPtr token) override;
    void terminate() override;
    void shutdown() override;
    bool enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                      SYMI::CStepTokenPtr token) override;
    bool prepareModeChange(SYMI::CStepTokenPtr token) override;
    bool start() override;
    bool startComponent() override;
    void stopComponent() override;

    // The calibration phase: reads the production-test configuration file; the home sub-mode
    // stays Default when the file is missing or bad.
    void readConfiguration();
    bool resolveRelations();

    // From the command listener.
    void confirmTest(bool ok);
    void startTest();
    void stopTest();
    void handleServiceCommand(int code);

    SYMI::ESYMISubModes getHomeSubMode() const { return m_homeSubMode; }
    SYMI::ESYMISubModes getNextTestSubMode() const { return m_nextTestSubMode; }
    CServiceTestMaster* getTestMaster() const { return m_testMaster.get(); }
    // Null after terminate.
    CMainMode* getMainMode() const { return m_mainMode; }

private:
    void buildStatechart();
    // Keeps the entry's token until the transition the event triggers.
    void storeAndPost(const SYMI::CStepTokenPtr& token, OMEvent* event);
    void releaseStepToken() { m_stepToken = nullptr; }
    void enterTestMode(SYMI::ESYMISubModes subMode);
    void onConfirmation(bool ok);
    void publishStatuses();
    void handOverTermination();

    SYMI::ESYMISubModes m_homeSubMode = SYMI::Default;
    SYMI::ESYMISubModes m_nextTestSubMode = SYMI::Default;
    SYMI::CStepTokenPtr m_stepToken;
    CMainMode* m_mainMode = nullptr;
    CServiceOutputGenerator* m_outputGenerator;
    CServicePersistentIO* m_persistentIO;
    std::unique_ptr<CServiceTestMaster> m_testMaster;
    std::unique_ptr<CTestConfiguration> m_testConfiguration;
};

} // namespace SRC
