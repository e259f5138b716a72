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
//       inTestMode        evSRCprepareModeChange --> uninitialized
//                         evSRCprepareTerminate: termination hand-over --> terminating
//         prepared        evSRCstartTest --> running; evSRCconditionsViolated --> idle
//           ready         evSRCstopTest: consumed
//           running       evSRCstopTest --> ready
//         idle            evSRCconditionsFulfilled --> prepared
//
// The termination hand-over stops the component (which posts evSRCterminate) and releases the
// prepare-terminate step token, the last copy of the subsystem's step. Events the active states
// do not take are dropped.
#pragma once

#include "serialisation/TCSI/CObservableReactive.h"
#include "service_mode/SRC/IReactive.h"

#include <memory>

namespace SRC
{

class CServiceOutputGenerator;
class CServicePersistentIO;
class CSRMIOAdapter;

class CServiceTestMaster : public IReactive, public TCSI::CObservableReactive
{
public:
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

private:
    void buildStatechart();
    void handOverTermination();

    SYMI::CStepTokenPtr m_stepToken;
    std::unique_ptr<CSRMIOAdapter> m_uartAdapter;
    // Kept for the tests that exchange data over the link; not used yet.
    [[maybe_unused]] CServiceOutputGenerator* m_outputGenerator;
    [[maybe_unused]] CServicePersistentIO* m_persistentIO;
};

} // namespace SRC
