// Decides the machine's first run mode once the system manager reports start-up complete. It
// asks, in this order, an automatic-update controller, the service subsystem's production-test
// master, the two start keys, the autorun file, the stitch-regulator foot and the embroidery
// module, and hands the first answer to the mode controller (enterInitialRunMode). With nothing
// special it sends CMsgSystemInitialized with the welcome text, shows the welcome screen for
// 800 ms (10 s when the text is the debug word, whose page on the screen asks for the initial mode
// itself; CMsgEnterInitialMode shortens it) and then starts in stitch-regulator, embroidery or
// sewing mode.
//
//     ROOT
//       Working                  -- evMACDeInit (pass on to the key states) --> InvestigationDone
//         StartingUp             -- evMACSystemManagerDone --> AutomaticUpdate
//         AutomaticUpdate        -- evMACAutomaticUpdate: found --> done; else --> ProductionTest
//         ProductionTest         -- evMACProductionTest: found | service key | calibration key
//                                   (--> UICalibration) | autorun (UICalibration: -->
//                                   UICalibration)
//                                   --> done; else --> WelcomeScreen
//         WelcomeScreen          -- timeout | evMACEnterInitialMode --> StitchRegulator
//         UICalibration          -- evMACEnterInitialMode --> StitchRegulator
//         StitchRegulator        transient: foot installed --> done; else --> Embroidery
//         Embroidery             -- evMACEmbroideryOk / NotOk --> done
//       InvestigationDone        takes nothing; the only state it may be destroyed in
//
// Lives on the machine controller's thread: construct, initialise and delete it there. The
// callbacks, onSystemManagerDone and enterInitialMode may be called from any thread; they only
// post events.
#pragma once

#include "embroidery/EMMI/CMsgEMMEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMGetEbyModuleState.h"
#include "machine_control/AUCI/IAUCPreferredModeCB.h"
#include "machine_control/MAC/CStartupKeyState.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "service_mode/SRCI/IPTCModeChecker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace PARI
{
class CParamSetPacker;
}
namespace VFM
{
class CKeyCodeHandler;
}

namespace MAC
{

class CModeController;

class CStartupModeInvestigator : public TCSI::CObservableReactive
{
public:
    static constexpr uint32_t WELCOME_MS = 800;
    static constexpr uint32_t DEBUG_WELCOME_MS = 10000;
    static constexpr int WELCOME_TEXT_ID = 259;   // TAV_WELCOME_TEXT
    static constexpr int FOOT_INSTALLED_ID = 248; // ZLT_PRESSER_FOOT_INSTALLED

    // A null thread or mode controller is a broken invariant; parameters may be null (no
    // welcome text).
    CStartupModeInvestigator(OMThread* thread, CModeController* modeController,
                             PARI::CParamSetPacker* parameters);
    // Once started, outside InvestigationDone a broken invariant.
    ~CStartupModeInvestigator() override;

    // Starts the statechart and the key-code handler, then initialises the key states; fails
    // the token when a statechart does not start.
    void initialize(SYMI::CStepTokenPtr token);
    void resolveRelations();
    // Passes evMACDeInit with copies of the token to both key states and to itself.
    void prepareTerminate(SYMI::CStepTokenPtr token);
    void enterInitialMode();
    void onSystemManagerDone();
    bool isUICalibrationPending() const { return m_uiCalibrationPending; }
    bool isDone() const;

    // The autorun file read by the autorun step.
    void setAutorunFile(const std::string& fileName) { m_autorunFile = fileName; }
    // Where CMsgSystemInitialized goes; the process's message bus unless set.
    void setWelcomeSink(std::function<void(const std::string&)> sink) { m_welcomeSink = sink; }
    // TAV_WELCOME_TEXT of the parameter set, effective layer; empty when missing.
    std::string getWelcomeText() const;

    CStartupKeyState& getServiceKeyState() { return *m_serviceKey; }
    CStartupKeyState& getCalibrationKeyState() { return *m_calibrationKey; }
    VFM::CKeyCodeHandler& getKeyCodeHandler() { return *m_keyCodeHandler; }

    // The answers of the production-test master and of an automatic-update controller.
    void onProductionTestMode(bool found, SYMI::ESYMISubModes subMode, SYMI::ERunModes runMode);
    void onAutomaticUpdateMode(bool found, SYMI::ESYMISubModes subMode, SYMI::ERunModes runMode);
    void onMessage(const PARI::CMsgPARParameterChanged& message);
    void onMessage(const EMMI::CMsgEMMEbyModuleState& message);

private:
    class CCallbacks;
    class CFootReceiver;
    class CEbyStateReceiver;

    void buildStatechart();
    void post(OMEvent* event);
    void enterInitial(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    void releaseKeys();
    // True when the autorun file decided; runMode is then the mode it entered.
    bool tryAutorun(SYMI::ERunModes& runMode);
    // The StitchRegulator decision: the first mode, or on to the embroidery module.
    void leaveToStitchRegulator();
    void checkEmbroideryModule();

    CModeController* const m_modeController;
    PARI::CParamSetPacker* const m_parameters;
    std::atomic<bool> m_uiCalibrationPending{false};
    std::atomic<bool> m_footInstalled{false};
    std::string m_autorunFile;
    std::function<void(const std::string&)> m_welcomeSink;
    std::unique_ptr<CCallbacks> m_callbacks;
    std::unique_ptr<VFM::CKeyCodeHandler> m_keyCodeHandler;
    std::unique_ptr<CStartupKeyState> m_serviceKey;
    std::unique_ptr<CStartupKeyState> m_calibrationKey;
    std::unique_ptr<CFootReceiver> m_footReceiver;
    std::unique_ptr<CEbyStateReceiver> m_ebyStateReceiver;
    std::unique_ptr<EMMI::CMsgEMMGetEbyModuleState::CMsgEMMGetEbyModuleStateSender> m_ebyRequest;

    OMState* m_done = nullptr;
    OMState* m_embroidery = nullptr;
    OMState* m_uiCalibration = nullptr;
};

} // namespace MAC
