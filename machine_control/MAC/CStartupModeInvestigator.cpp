#include "machine_control/MAC/CStartupModeInvestigator.h"

#include "embroidery/EMMI/IEmbroideryModuleMGR.h"
#include "machine_control/AUCI/IAutomaticUpdateControllerMGR.h"
#include "machine_control/MAC/CMACAutorunner.h"
#include "machine_control/MAC/CModeController.h"
#include "machine_control/MAC/MACEvents.h"
#include "machine_control/MAC/MACTraceZone.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/oxf/OMState.h"
#include "runtime/MSBI/CMsgSystemInitialized.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "service_mode/SRCI/ISRCMGR.h"
#include "ui_utilities/UICI/UICIDebugWord.h"

namespace MAC
{

// The two preferred-mode callbacks share a signature; each is its own object.
class CStartupModeInvestigator::CCallbacks
{
public:
    explicit CCallbacks(CStartupModeInvestigator& owner) : ptc(owner), auc(owner) {}

    struct CPtc : SRCI::IPTCPreferredModeCB
    {
        explicit CPtc(CStartupModeInvestigator& o) : owner(o) {}
        void preferredMode(bool found, SYMI::ESYMISubModes sub, SYMI::ERunModes run) override
        {
            owner.onProductionTestMode(found, sub, run);
        }
        CStartupModeInvestigator& owner;
    } ptc;

    struct CAuc : AUCI::IAUCPreferredModeCB
    {
        explicit CAuc(CStartupModeInvestigator& o) : owner(o) {}
        void preferredMode(bool found, SYMI::ESYMISubModes sub, SYMI::ERunModes run) override
        {
            owner.onAutomaticUpdateMode(found, sub, run);
        }
        CStartupModeInvestigator& owner;
    } auc;
};

class CStartupModeInvestigator::CFootReceiver
    : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    explicit CFootReceiver(CStartupModeInvestigator& owner) : m_owner(owner) {}
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        m_owner.onMessage(message);
    }

private:
    CStartupModeInvestigator& m_owner;
};

class CStartupModeInvestigator::CEbyStateReceiver
    : public EMMI::CMsgEMMEbyModuleState::CMsgEMMEbyModuleStateReceiver
{
public:
    explicit CEbyStateReceiver(CStartupModeInvestigator& owner) : m_owner(owner) {}
    using EMMI::CMsgEMMEbyModuleState::CMsgEMMEbyModuleStateReceiver::receive;
    void receive(const EMMI::CMsgEMMEbyModuleState& message) override
    {
        m_owner.onMessage(message);
    }

private:
    CStartupModeInvestigator& m_owner;
};

CStartupModeInvestigator::CStartupModeInvestigator(OMThread* thread,
                                                   CModeController* modeController,
                                                   PARI::CParamSetPacker* parameters)
    : m_modeController(modeController), m_parameters(parameters),
      m_autorunFile(CMACAutorunner::FILE_NAME)
{
    TCSI_ASSERT(thread != nullptr);
    TCSI_ASSERT(modeController != nullptr);
    setShouldDelete(false);
    m_callbacks = std::make_unique<CCallbacks>(*this);
    m_keyCodeHandler = std::make_unique<VFM::CKeyCodeHandler>(thread);
    m_serviceKey = std::make_unique<CStartupKeyState>(thread, CStartupKeyState::SERVICE_FUNCTION_ID,
                                                      m_keyCodeHandler.get());
    m_calibrationKey = std::make_unique<CStartupKeyState>(
        thread, CStartupKeyState::CALIBRATION_FUNCTION_ID, m_keyCodeHandler.get());
    buildStatechart();
    setThread(thread);
    m_footReceiver = std::make_unique<CFootReceiver>(*this);
    m_footReceiver->subscribe(FOOT_INSTALLED_ID, true);
    // Registered only while an answer of the embroidery module is awaited.
    m_ebyStateReceiver = std::make_unique<CEbyStateReceiver>(*this);
    m_ebyStateReceiver->unregisterFromChannel();
    m_ebyRequest =
        std::make_unique<EMMI::CMsgEMMGetEbyModuleState::CMsgEMMGetEbyModuleStateSender>();
}

CStartupModeInvestigator::~CStartupModeInvestigator()
{
    // A statechart that never started has nothing to wind down.
    TCSI_ASSERT(!isBehaviorStarted() || (m_done != nullptr && m_done->isActive()));
    m_footReceiver.reset();
    m_ebyStateReceiver.reset();
    cancelEvents();
}

void CStartupModeInvestigator::buildStatechart()
{
    OMOrState& working = root().orState("Working");
    OMLeafState& startingUp = working.leaf("StartingUp");
    OMLeafState& automaticUpdate = working.leaf("AutomaticUpdate");
    OMLeafState& productionTest = working.leaf("ProductionTest");
    OMLeafState& welcomeScreen = working.leaf("WelcomeScreen");
    OMLeafState& uiCalibration = working.leaf("UICalibration");
    OMLeafState& stitchRegulator = working.leaf("StitchRegulator");
    OMLeafState& embroidery = working.leaf("Embroidery");
    OMLeafState& done = root().leaf("InvestigationDone");
    m_done = &done;
    m_embroidery = &embroidery;
    m_uiCalibration = &uiCalibration;
    root().setDefault(working);
    working.setDefault(startingUp);

    working.on<evMACDeInit>(done, [this](evMACDeInit& e) {
        TCSI_ASSERT(m_serviceKey->send(new evMACDeInit(e.token)));
        TCSI_ASSERT(m_calibrationKey->send(new evMACDeInit(e.token)));
    });
    done.onEntry([this] { m_uiCalibrationPending = false; });

    startingUp.on<evMACSystemManagerDone>(automaticUpdate);

    automaticUpdate.onEntry([this] {
        AUCI::IAutomaticUpdateControllerMGR* manager =
            AUCI::IAutomaticUpdateControllerMGR::getInstance();
        AUCI::IAutomaticUpdateController* controller =
            manager != nullptr ? manager->getAutomaticUpdateController() : nullptr;
        if (controller != nullptr)
            controller->getPreferredMode(&m_callbacks->auc);
        else
            m_callbacks->auc.preferredMode(false, SYMI::Default, SYMI::Sewing);
    });
    automaticUpdate.on<evMACAutomaticUpdate>(
        [this, &done, &productionTest](evMACAutomaticUpdate& e) {
            if (e.found)
                transitionTo(done, [this, &e] {
                    enterInitial(e.runMode, e.subMode);
                    releaseKeys();
                });
            else
                transitionTo(productionTest);
        });

    productionTest.onEntry([this] {
        SRCI::ISRCMGR* manager = SRCI::ISRCMGR::getInstance();
        SRCI::IPTCModeChecker* checker =
            manager != nullptr ? manager->getServiceModeMaster() : nullptr;
        if (checker != nullptr)
            checker->getPreferredMode(&m_callbacks->ptc);
        else
            m_callbacks->ptc.preferredMode(false, SYMI::Default, SYMI::Sewing);
    });
    productionTest.on<evMACProductionTest>(
        [this, &done, &uiCalibration, &welcomeScreen](evMACProductionTest& e) {
            if (e.found)
                transitionTo(done, [this, &e] {
                    enterInitial(e.runMode, e.subMode);
                    releaseKeys();
                });
            else if (m_serviceKey->isPressed())
                transitionTo(done, [this] {
                    enterInitial(SYMI::Service, SYMI::Idle);
                    releaseKeys();
                });
            else if (m_calibrationKey->isPressed())
                transitionTo(uiCalibration, [this] {
                    enterInitial(SYMI::UICalibration, SYMI::Default);
                    m_uiCalibrationPending = true;
                });
            else if (SYMI::ERunModes autorunMode = SYMI::Sewing; tryAutorun(autorunMode))
            {
                // A calibration the autorun file asks for ends as the calibration key's does:
                // the user interface's request for the initial mode goes on from there.
                if (autorunMode == SYMI::UICalibration)
                    transitionTo(uiCalibration, [this] { m_uiCalibrationPending = true; });
                else
                    transitionTo(done);
            }
            else
                transitionTo(welcomeScreen, [this] {
                    const std::string text = getWelcomeText();
                    if (m_welcomeSink)
                        m_welcomeSink(text);
                    else if (MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::findMsgBus())
                        bus->sendMsg(new MSBI::CMsgSystemInitialized(text.c_str()));
                    else
                        traceError("CStartupModeInvestigator: no message bus for the welcome");
                });
        });

    welcomeScreen.timeout(
        1,
        // The screen's debug page runs 3 s to deactivate and 3 s more to start: the long
        // welcome must outlast it, so both ask the one word.
        [this] { return UICI::isDebugWord(getWelcomeText()) ? DEBUG_WELCOME_MS : WELCOME_MS; },
        [this, &stitchRegulator] { transitionTo(stitchRegulator); });
    welcomeScreen.on<evMACEnterInitialMode>(stitchRegulator);
    uiCalibration.on<evMACEnterInitialMode>(stitchRegulator);

    stitchRegulator.onEntry([this] { leaveToStitchRegulator(); });

    embroidery.onEntry([this] { checkEmbroideryModule(); });
    embroidery.on<evMACEmbroideryOk>(done, [this] {
        enterInitial(SYMI::Embroidery, SYMI::Default);
        releaseKeys();
    });
    embroidery.on<evMACEmbroideryNotOk>(done, [this] {
        enterInitial(SYMI::Sewing, SYMI::Default);
        releaseKeys();
    });
}

void CStartupModeInvestigator::leaveToStitchRegulator()
{
    if (m_footInstalled)
    {
        enterInitial(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
        releaseKeys();
        transitionTo(*m_done);
    }
    else
    {
        transitionTo(*m_embroidery);
    }
}

void CStartupModeInvestigator::checkEmbroideryModule()
{
    EMMI::IEmbroideryModuleMGR* manager = EMMI::IEmbroideryModuleMGR::getInstance();
    if (manager != nullptr && manager->getEmbroideryModule() != nullptr)
    {
        m_ebyStateReceiver->registerAtChannel();
        m_ebyRequest->send();
    }
    else
    {
        post(new evMACEmbroideryNotOk());
    }
}

void CStartupModeInvestigator::initialize(SYMI::CStepTokenPtr token)
{
    if (startBehavior() && m_keyCodeHandler->startBehavior())
    {
        m_serviceKey->initialize(token);
        m_calibrationKey->initialize(token);
    }
    else if (!token.isNull())
    {
        token.get()->fail();
    }
}

void CStartupModeInvestigator::resolveRelations()
{
    SRCI::ISRCMGR::getInstance();
    MSBI::IMsgBusMGR::getInstance();
    m_serviceKey->resolveRelations();
    m_calibrationKey->resolveRelations();
}

void CStartupModeInvestigator::prepareTerminate(SYMI::CStepTokenPtr token)
{
    TCSI_ASSERT(m_serviceKey->send(new evMACDeInit(token)));
    TCSI_ASSERT(m_calibrationKey->send(new evMACDeInit(token)));
    post(new evMACDeInit(token));
}

void CStartupModeInvestigator::enterInitialMode()
{
    post(new evMACEnterInitialMode());
}

void CStartupModeInvestigator::onSystemManagerDone()
{
    post(new evMACSystemManagerDone());
}

bool CStartupModeInvestigator::isDone() const
{
    return m_done->isActive();
}

void CStartupModeInvestigator::onProductionTestMode(bool found, SYMI::ESYMISubModes subMode,
                                                    SYMI::ERunModes runMode)
{
    post(new evMACProductionTest(found, subMode, runMode));
}

void CStartupModeInvestigator::onAutomaticUpdateMode(bool found, SYMI::ESYMISubModes subMode,
                                                     SYMI::ERunModes runMode)
{
    post(new evMACAutomaticUpdate(found, subMode, runMode));
}

void CStartupModeInvestigator::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != FOOT_INSTALLED_ID)
        return;
    m_footInstalled = PARI::CParameter::hasValue(parameter, PARI::TEMP, true) &&
                      parameter->getValue(PARI::TEMP, true)->getBool();
}

void CStartupModeInvestigator::onMessage(const EMMI::CMsgEMMEbyModuleState& message)
{
    m_ebyStateReceiver->unregisterFromChannel();
    if (message.getCmdDone())
        post(new evMACEmbroideryOk());
    else
        post(new evMACEmbroideryNotOk());
}

std::string CStartupModeInvestigator::getWelcomeText() const
{
    if (m_parameters == nullptr)
        return {};
    PARI::CParameterPtr parameter;
    m_parameters->getParameter(parameter, static_cast<int16_t>(WELCOME_TEXT_ID));
    if (parameter.isNull() || !PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return {};
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    return value != nullptr && value->isString() ? value->getString() : std::string();
}

void CStartupModeInvestigator::post(OMEvent* event)
{
    TCSI_ASSERT(send(event));
}

void CStartupModeInvestigator::enterInitial(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    m_modeController->enterInitialRunMode(runMode, subMode);
}

void CStartupModeInvestigator::releaseKeys()
{
    TCSI_ASSERT(m_serviceKey->send(new evMACDeInit(SYMI::CStepTokenPtr())));
    TCSI_ASSERT(m_calibrationKey->send(new evMACDeInit(SYMI::CStepTokenPtr())));
}

bool CStartupModeInvestigator::tryAutorun(SYMI::ERunModes& runMode)
{
    CMACAutorunner autorunner;
    if (!autorunner.load(m_autorunFile))
        return false;
    SYMI::ESYMISubModes subMode = SYMI::Default;
    const bool resolved = autorunner.resolveModes(runMode, subMode);
    if (resolved)
    {
        enterInitial(runMode, subMode);
        releaseKeys();
    }
    autorunner.runScript();
    return resolved;
}

} // namespace MAC
