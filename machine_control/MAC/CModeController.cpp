#include "machine_control/MAC/CModeController.h"

#include "machine_control/MAC/MACEvents.h"
#include "machine_control/MAC/MACTraceZone.h"
#include "machine_control/MACI/TModeMessage.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/SYMEvents.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace MAC
{

// A message end of the controller: hands each message to the controller's handler, on the
// thread that made it (the controller's).
template <class Msg> class CModeController::TReceiver : public MSGI::TMsgReceiver<Msg>
{
public:
    explicit TReceiver(CModeController& controller) : m_controller(controller) {}
    using MSGI::TMsgReceiver<Msg>::receive;
    void receive(const Msg& message) override { m_controller.onMessage(message); }

private:
    CModeController& m_controller;
};

namespace
{

constexpr int FOOT_INSTALLED_ID = 248; // ZLT_PRESSER_FOOT_INSTALLED

class CFootReceiver : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    explicit CFootReceiver(CModeController& controller) : m_controller(controller) {}
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        m_controller.onMessage(message);
    }

private:
    CModeController& m_controller;
};

// The process's system manager.
class CSystemManagerPort : public CModeController::ISystemManagerPort
{
public:
    void registerModeMaster(SYMI::IChangeRunModeCB* callback) override
    {
        SYM::CSystemMGR::getInstance()->registerModeMaster(callback);
    }
    void changeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                       SYMI::IChangeRunModeCB* callback) override
    {
        SYM::CSystemMGR::getInstance()->receiveEvChangeRunMode(runMode, subMode, callback);
    }
    void terminate() override { SYM::CSystemMGR::getInstance()->receiveEvTerminate(); }
};

CSystemManagerPort s_systemManagerPort;

bool isModeInTables(int32_t runMode, int32_t subMode)
{
    return runMode >= SYMI::Sewing && runMode < SYMI::LAST_RUNMODE && subMode >= SYMI::Default &&
           subMode < SYMI::LAST_SUBMODE;
}

} // namespace

CModeController::CModeController(OMThread* thread, ISystemManagerPort* port)
    : m_port(port != nullptr ? port : &s_systemManagerPort)
{
    TCSI_ASSERT(thread != nullptr);
    // The manager owns the controller; it is deleted after reaching Terminate.
    setShouldDelete(false);
    m_changed = std::make_unique<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender>();
    m_notSet = std::make_unique<
        MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender>();
    m_disableStart = std::make_unique<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender>();
    m_receivers.push_back(std::make_unique<TReceiver<MACI::CMsgMACChangeSystemMode>>(*this));
    m_receivers.push_back(
        std::make_unique<TReceiver<MACI::CMsgMACChangeToPreviousSystemMode>>(*this));
    m_receivers.push_back(std::make_unique<TReceiver<UMSI::CMsgUMSDisableStartResult>>(*this));
    m_receivers.push_back(std::make_unique<TReceiver<MACI::CMsgMACLockSystemMode>>(*this));
    m_receivers.push_back(
        std::make_unique<TReceiver<MACI::CMsgMACUnlockAndChangeToPreviousSystemMode>>(*this));
    buildStatechart();
    setThread(thread);
    m_footReceiver = std::make_unique<CFootReceiver>(*this);
    m_footReceiver->subscribe(FOOT_INSTALLED_ID, true);
}

CModeController::~CModeController()
{
    // A statechart that never started has nothing to wind down.
    TCSI_ASSERT(!isBehaviorStarted() || (m_terminate != nullptr && m_terminate->isActive()));
    // No message reaches a handler of a controller that goes.
    m_footReceiver.reset();
    m_receivers.clear();
    cancelEvents();
}

void CModeController::buildStatechart()
{
    OMOrState& working = root().orState("working");
    OMOrState& setInitialMode = working.orState("setInitialMode");
    OMLeafState& wait = setInitialMode.leaf("wait");
    OMLeafState& chageToUICalibration = setInitialMode.leaf("chageToUICalibration");
    OMLeafState& uiCalibrationActive = setInitialMode.leaf("UICalibrationActive");
    OMLeafState& inMode = working.leaf("InMode");
    OMLeafState& okForModeChange = working.leaf("OkForModeChange");
    OMLeafState& changingMode = working.leaf("ChangingMode");
    OMLeafState& okForTermination = working.leaf("OkForTermination");
    OMLeafState& terminate = root().leaf("Terminate");
    m_terminate = &terminate;
    working.setDefault(setInitialMode);
    setInitialMode.setDefault(wait);

    // The system manager terminates: whatever state, straight to Terminate.
    working.on<evMACPrepareTerminate>(terminate, [this] { m_systemTerminating = true; });

    // setInitialMode: only the investigator's first mode is taken.
    wait.on<evMACEnterInitialRunMode>([this, &chageToUICalibration](evMACEnterInitialRunMode& e) {
        if (e.runMode != SYMI::UICalibration)
            return false;
        transitionTo(chageToUICalibration, [this, &e] { m_current = SMode{e.runMode, e.subMode}; });
        return true;
    });
    chageToUICalibration
        .onEntry([this] {
            m_port->changeRunMode(m_current.runMode, m_current.subMode, m_changeRunModeCB);
        })
        .on<evMACSystemManagerDone>(uiCalibrationActive);
    setInitialMode.on<evMACEnterInitialRunMode>(changingMode, [this](evMACEnterInitialRunMode& e) {
        m_current = SMode{e.runMode, e.subMode};
    });
    refuseRequests(setInitialMode);

    // InMode: the machine is in a mode; the start of the drive is free.
    inMode
        .onEntry([this] {
            releaseStartLock();
            checkStitchRegulatorFoot();
        })
        .onExit([this] {
            m_historyBeforeChange = m_history;
            requestStartLock();
            m_previous = m_current;
        });
    inMode.on<SYM::evSYMTerminate>(okForTermination);
    inMode.on<evMACEnterInitialRunMode>(okForModeChange, [this](evMACEnterInitialRunMode& e) {
        m_current = SMode{e.runMode, e.subMode};
    });
    inMode.on<evMACEnterPreviousRunMode>([this, &okForModeChange] {
        if (m_history.empty())
        {
            sendNotSetNone();
            return;
        }
        transitionTo(okForModeChange, [this] { m_current = takePreviousRunMode(); });
    });
    inMode.on<evMACEnterRunMode>([this, &okForModeChange](evMACEnterRunMode& e) {
        const SMode requested{e.runMode, e.subMode};
        const bool allowed = m_lockCount == 0 && !(requested == m_current) &&
                             m_restrictor.isAllowed(m_current.runMode, requested.runMode);
        if (allowed)
        {
            transitionTo(okForModeChange, [this, requested] {
                push(m_previous);
                m_current = requested;
            });
        }
        else if (requested == m_current)
            m_changed->send(requested.runMode, requested.subMode);
        else
            sendNotSet(requested);
    });
    inMode.on<evMACEnterPreviousMode>([this, &okForModeChange] {
        if (m_history.empty())
        {
            sendNotSetNone();
            return;
        }
        transitionTo(okForModeChange, [this] {
            m_current = m_history.back();
            m_history.pop_back();
        });
    });

    // OkForModeChange: waiting for the start lock.
    okForModeChange.on<evMACRestrictionSet>(changingMode);
    okForModeChange.on<evMACRestrictionNotSet>(inMode, [this] { refuse(); });
    refuseRequests(okForModeChange);

    // ChangingMode: the system manager switches.
    changingMode
        .onEntry([this] {
            m_port->changeRunMode(m_current.runMode, m_current.subMode, m_changeRunModeCB);
        })
        .on<evMACSystemManagerDone>(
            inMode, [this] { m_changed->send(m_current.runMode, m_current.subMode); });
    refuseRequests(changingMode);

    // OkForTermination: mode requests are dropped without an answer.
    okForTermination.on<evMACRestrictionSet>(terminate);
    okForTermination.on<evMACRestrictionNotSet>(inMode);

    terminate.onEntry([this] {
        m_pendingLockId = 0;
        releaseStartLock();
        if (!m_systemTerminating)
            m_port->terminate();
    });
}

void CModeController::refuseRequests(OMState& state)
{
    state.on<evMACEnterPreviousRunMode>([this] { sendNotSetNone(); });
    state.on<evMACEnterRunMode>([this](evMACEnterRunMode& e) {
        sendNotSet(SMode{e.runMode, e.subMode});
    });
    state.on<evMACEnterPreviousMode>([this] { sendNotSetNone(); });
}

void CModeController::post(OMEvent* event)
{
    TCSI_ASSERT(send(event));
}

void CModeController::sendNotSet(const SMode& mode)
{
    m_notSet->send(mode.runMode, mode.subMode);
}

void CModeController::sendNotSetNone()
{
    m_notSet->send(SYMI::LAST_RUNMODE, SYMI::LAST_SUBMODE);
}

void CModeController::requestStartLock()
{
    if (m_systemTerminating)
        return;
    if (UMSI::CMsgUMSDisableStart::getReceiverCount() > 0)
        m_pendingLockId = m_disableStart->send(true);
    else
        post(new evMACRestrictionSet());
}

void CModeController::releaseStartLock()
{
    static_cast<void>(m_disableStart->send(false));
}

void CModeController::push(const SMode& mode)
{
    const auto found = std::find(m_history.begin(), m_history.end(), mode);
    if (found != m_history.end())
        m_history.erase(found);
    m_history.push_back(mode);
    if (m_history.size() > HISTORY_LIMIT)
        m_history.erase(m_history.begin());
}

CModeController::SMode CModeController::takePreviousRunMode()
{
    SMode taken = m_history.back();
    m_history.pop_back();
    while (!m_history.empty() && taken.runMode == m_current.runMode)
    {
        taken = m_history.back();
        m_history.pop_back();
    }
    return taken;
}

void CModeController::refuse()
{
    sendNotSet(m_current);
    m_history = m_historyBeforeChange;
    m_current = m_previous;
}

void CModeController::checkStitchRegulatorFoot()
{
    if (m_lockCount != 0)
        return;
    const PARI::CParameterPtr parameter =
        PARI::CMsgPARParameterChanged::getLastParameter(FOOT_INSTALLED_ID);
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return;
    const bool installed = parameter->getValue(PARI::TEMP, true)->getBool();
    if (installed && (m_current.runMode == SYMI::Sewing || m_current.runMode == SYMI::Embroidery))
        requestRunMode(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
    else if (!installed && m_current.runMode == SYMI::StitchRegulator)
        enterSewingMode();
}

void CModeController::allowChangeRunMode(bool allow)
{
    if (!allow)
    {
        ++m_lockCount;
        return;
    }
    if (m_lockCount == 0)
    {
        traceError("CModeController: unlock without a lock; the lock count stays 0");
        return;
    }
    --m_lockCount;
}

void CModeController::requestRunMode(int32_t runMode, int32_t subMode)
{
    if (!isModeInTables(runMode, subMode))
    {
        traceError("CModeController: mode change to " + MACI::modeText(runMode, subMode) +
                   " refused: no such mode");
        m_notSet->send(runMode, subMode);
        return;
    }
    if (m_lockCount != 0)
    {
        m_notSet->send(runMode, subMode);
        return;
    }
    post(new evMACEnterRunMode(static_cast<SYMI::ERunModes>(runMode),
                               static_cast<SYMI::ESYMISubModes>(subMode)));
}

void CModeController::enterEmbroideryMode()
{
    requestRunMode(SYMI::Embroidery, SYMI::Default);
}

void CModeController::enterSewingMode()
{
    requestRunMode(SYMI::Sewing, SYMI::Default);
}

void CModeController::enterServiceMode(SYMI::ESYMISubModes subMode)
{
    requestRunMode(SYMI::Service, subMode);
}

void CModeController::enterSetupMode(SYMI::ESYMISubModes subMode)
{
    requestRunMode(SYMI::Setup, subMode);
}

void CModeController::enterProductionTestMode(SYMI::ESYMISubModes subMode)
{
    requestRunMode(SYMI::ProductionTest, subMode);
}

void CModeController::enterUICalibrationMode()
{
    requestRunMode(SYMI::UICalibration, SYMI::Default);
}

void CModeController::enterStitchRegulatorMode(SYMI::ESYMISubModes subMode)
{
    requestRunMode(SYMI::StitchRegulator, subMode);
}

void CModeController::changeToPreviousMode()
{
    if (m_lockCount != 0)
        sendNotSetNone();
    else
        post(new evMACEnterPreviousMode());
}

void CModeController::changeToPreviousRunMode()
{
    if (m_lockCount != 0)
        sendNotSetNone();
    else
        post(new evMACEnterPreviousRunMode());
}

void CModeController::terminate()
{
    post(new SYM::evSYMTerminate());
}

void CModeController::enterInitialRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    TCSI_ASSERT(m_lockCount == 0);
    post(new evMACEnterInitialRunMode(runMode, subMode));
}

void CModeController::onSystemManagerDone()
{
    post(new evMACSystemManagerDone());
}

void CModeController::initialize(SYMI::CStepTokenPtr token)
{
    m_port->registerModeMaster(m_changeRunModeCB);
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CModeController::prepareTerminate(SYMI::CStepTokenPtr token)
{
    post(new evMACPrepareTerminate(token));
}

void CModeController::onMessage(const MACI::CMsgMACChangeSystemMode& message)
{
    requestRunMode(message.getRunMode(), message.getSubMode());
}

void CModeController::onMessage(const MACI::CMsgMACChangeToPreviousSystemMode&)
{
    changeToPreviousMode();
}

void CModeController::onMessage(const MACI::CMsgMACLockSystemMode& message)
{
    allowChangeRunMode(!message.getLock());
}

void CModeController::onMessage(const MACI::CMsgMACUnlockAndChangeToPreviousSystemMode&)
{
    allowChangeRunMode(true);
    changeToPreviousMode();
}

void CModeController::onMessage(const UMSI::CMsgUMSDisableStartResult& message)
{
    // Only the answer to the controller's own lock request counts.
    if (m_pendingLockId == 0 || static_cast<uint32_t>(message.getId()) != m_pendingLockId)
        return;
    m_pendingLockId = 0;
    switch (message.getState())
    {
    case 0:
        post(new evMACRestrictionSet());
        break;
    case 1:
        post(new evMACRestrictionNotSet());
        break;
    default:
        // Nobody can say whether the drive stands: the change does not go on.
        traceError("CModeController: start lock answer " + std::to_string(message.getId()) +
                   " with unknown State " + std::to_string(message.getState()) +
                   " counts as a running drive");
        post(new evMACRestrictionNotSet());
        break;
    }
}

void CModeController::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter.isNull() && parameter->getId() == FOOT_INSTALLED_ID)
        checkStitchRegulatorFoot();
}

} // namespace MAC
