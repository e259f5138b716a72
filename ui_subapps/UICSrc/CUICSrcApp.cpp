/*
 * Runs the service and production test sub-application: it creates the models and actions of the
 * pages, resets the state on each entry into a run mode and then brings up the sewing control and
 * the scripts the sub-mode calls for. Script commands from the bus go to one script runner
 * together with the current modes. Beside this, a small state machine asks for Service Idle when a
 * user's confirmation is not followed by a system mode change in time. The container holds the
 * things, while the runner and the handler last until the destructor.
 */
#include "ui_subapps/UICSrc/CUICSrcApp.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "ui_embroidery/UICEby/CUIActionEbyCalibrate.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSrc/CUICSrcModelFootControlKickBack.h"
#include "ui_subapps/UICSrc/CUICSrcModelFootControlPosition.h"
#include "ui_subapps/UICSrc/CUICSrcModelPTStatusFactory.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_subapps/UICSrc/CUICSrcModelZLTDirection.h"
#include "ui_subapps/UICSrc/CUICSrcPTUserConfirmationFactory.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIActionAlterParameterFactory.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"
#include "ui_utilities/UICUtil/CUIActionParamResetAllToFactory.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"

namespace UICSrc
{

namespace
{
// Given to the script runner on entry into an idle sub-mode, in the place where handle passes the
// command of a bus message.
constexpr int32_t kSrcStopCommand = 2;
} // namespace

// ---- the test-mode handler

CUICSrcApp::CTestModeHandler::CTestModeHandler(OMThread* thread) : OMReactive(thread)
{
    // Its own request comes back to it; it would be ignored anyway.
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver::setOwnSender(this);
    // A confirmation leads from waiting to confirmed, where the time-out runs. A system mode
    // change within kWaitMs leads back and nothing is sent; otherwise the time-out sends the
    // request itself.
    OMLeafState& waiting = root().leaf("waitingForUserConfirmation");
    OMLeafState& confirmed = root().leaf("userConfirmed");
    waiting.on<toUserConfirmed_CTestModeHandler_Event>(confirmed);
    confirmed.on<toChangeSystemMode_CTestModeHandler_Event>(waiting);
    // Nobody set the mode back (systemModeNotReset): the handler does.
    confirmed.timeout(kTimeoutId, kWaitMs, [this, &waiting] {
        // The request is the action of the transition back to waiting, so the handler is ready for
        // the next confirmation whether or not the request is answered.
        transitionTo(waiting, [this] {
            (void)MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender::send(SYMI::Service,
                                                                                     SYMI::Idle);
        });
    });
    // A second answer while waiting does not restart the time-out.
    confirmed.on<toUserConfirmed_CTestModeHandler_Event>([] {});
    // Comes last, when the states have all their transitions.
    startBehavior();
}

// The state machine and the message receiver are separate bases that each take a thread; both are
// set here so that they stay on the same one.
void CUICSrcApp::CTestModeHandler::bindTo(OMThread* thread)
{
    OMReactive::setThread(thread);
    MSGI::IMsgReceiverThread::setThread(thread);
}

// The requested mode is not looked at: a change to any mode by another sender ends the wait.
void CUICSrcApp::CTestModeHandler::receive(const MACI::CMsgMACChangeSystemMode&)
{
    triggerEvent(new toChangeSystemMode_CTestModeHandler_Event());
}

void CUICSrcApp::CTestModeHandler::receive(const SRCI::CMsgSRCTestUserConfirmed&)
{
    triggerEvent(new toUserConfirmed_CTestModeHandler_Event());
}

// ---- the sub-application

CUICSrcApp::CUICSrcApp(OMThread* thread) : UICUtil::CUISubAppLogic(thread) {}

// Ends the two objects that are not in the container. Both pointers are tested because
// createThings can return before it makes them.
CUICSrcApp::~CUICSrcApp()
{
    if (m_scriptRunner != nullptr)
    {
        // A script still running holds the runner; its receivers must not outlive the machine.
        m_scriptRunner->shutdown();
        // Gives back the reference taken in createThings. It follows the shutdown because the
        // runner may be deleted here.
        m_scriptRunner->release();
    }
    m_scriptRunner = nullptr;
    // A handler that never got a thread has nothing queued: it goes at once.
    if (m_testModeHandler != nullptr && m_testModeHandler->OMReactive::getThread() == nullptr)
        delete m_testModeHandler;
    else if (m_testModeHandler != nullptr)
        m_testModeHandler->terminate();
    m_testModeHandler = nullptr;
}

bool CUICSrcApp::createThings()
{
    // When the base class fails, nothing below is made; enterRunMode recognises this by the null
    // m_state.
    if (!UICUtil::CUISubAppLogic::createThings())
        return false;
    UICI::CUIThingContainer* things = getContainer();
    // The thread may still be null at this point; setThread binds the handler later.
    m_testModeHandler = new CTestModeHandler(getThread());
    m_state = new CUICSrcModelState();
    things->add(m_state);
    m_step = new CUICSrcModelStep();
    things->add(m_step);
    m_startStop = new CUICSrcModelStartStop();
    things->add(m_startStop);
    m_startStep = new CUICSrcModelStartStep();
    things->add(m_startStep);
    m_applyAndSave = new UICUtil::CUIActionParamApplyAndSave();
    things->add(m_applyAndSave);
    m_clearSettings = new UICUtil::CUIActionParamClearSettings(2);
    things->add(m_clearSettings);
    m_keyStateFactory = new UICUtil::CUIModelKeyState::CUIModelKeyStateFactory();
    things->add(m_keyStateFactory);
    m_subModeModel = new UICUtil::CUIModelSYMSubMode();
    things->add(m_subModeModel);
    m_ptStatusFactory = new CUICSrcModelPTStatusFactory();
    things->add(m_ptStatusFactory);
    m_ptConfirmationFactory = new CUICSrcPTUserConfirmationFactory();
    things->add(m_ptConfirmationFactory);
    m_alterParameterFactory = new UICUtil::CUIActionAlterParameterFactory();
    things->add(m_alterParameterFactory);
    m_calibrate = new UICEby::CUIActionEbyCalibrate();
    things->add(m_calibrate.get());
    // The service pages reuse the sewing control for their stitch-outs; enterRunMode starts it or
    // shuts it down according to the sub-mode.
    m_control = new UICSew::CUICSewControl();
    things->add(m_control);
    m_position = new CUICSrcModelFootControlPosition(getParameters());
    things->add(m_position);
    m_kickBack = new CUICSrcModelFootControlKickBack(getParameters());
    things->add(m_kickBack);
    m_resetToFactory12 = new UICUtil::CUIActionParamResetAllToFactory(12);
    things->add(m_resetToFactory12);
    m_resetToFactory8 = new UICUtil::CUIActionParamResetAllToFactory(8);
    things->add(m_resetToFactory8);
    m_resetToFactory4 = new UICUtil::CUIActionParamResetAllToFactory(4);
    things->add(m_resetToFactory4);
    m_resetToFactory16 = new UICUtil::CUIActionParamResetAllToFactory(16);
    things->add(m_resetToFactory16);
    m_zltDirection = new CUICSrcModelZLTDirection(getParameters());
    things->add(m_zltDirection);
    m_scriptRunner = new CUICSrcScriptRunner();
    // The runner is not added to the container, so this reference is what keeps it alive for the
    // sub-application.
    m_scriptRunner->addRef();
    return true;
}

bool CUICSrcApp::setThread(OMThread* thread)
{
    // A null thread is not passed on: the handler keeps the last one it had, and the destructor
    // uses that to decide between deleting and terminating it.
    if (m_testModeHandler != nullptr && thread != nullptr)
        m_testModeHandler->bindTo(thread);
    return UICUtil::CUISubAppLogic::setThread(thread);
}

void CUICSrcApp::terminateThings()
{
    // The base class ends the things first, and only then are the pointers to them cleared, so a
    // later enterRunMode finds null and returns.
    UICUtil::CUISubAppLogic::terminateThings();
    forgetMembers();
}

void CUICSrcApp::forgetMembers()
{
    // The container's things end with it; the runner and the handler stay until the destructor.
    m_applyAndSave = nullptr;
    m_calibrate = nullptr;
    m_resetToFactory4 = nullptr;
    m_resetToFactory8 = nullptr;
    m_resetToFactory16 = nullptr;
    m_resetToFactory12 = nullptr;
    m_clearSettings = nullptr;
    m_alterParameterFactory = nullptr;
    m_control = nullptr;
    m_zltDirection = nullptr;
    m_kickBack = nullptr;
    m_position = nullptr;
    m_ptStatusFactory = nullptr;
    m_ptConfirmationFactory = nullptr;
    m_keyStateFactory = nullptr;
    m_subModeModel = nullptr;
    m_startStep = nullptr;
    m_startStop = nullptr;
    m_state = nullptr;
    m_step = nullptr;
}

UICEby::CUIActionEbyCalibrate* CUICSrcApp::getActionCalibrate() const
{
    return m_calibrate.get();
}

// Only the balance adjustment depends on the run mode: AdjustmentBalance gives eSrcFeedDogBalance
// in Service and ePTFeedDogBalance in any other mode. A sub-mode without a stitch-out gives eNone,
// for which enterRunMode opens no category.
int CUICSrcApp::stitchOutCategory(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    switch (subMode)
    {
    case SYMI::TestDurationRun:
        return UICSew::CUICSewControl::eSrcDurationRun;
    case SYMI::AdjustmentBalance:
        return runMode == SYMI::Service ? UICSew::CUICSewControl::eSrcFeedDogBalance
                                        : UICSew::CUICSewControl::ePTFeedDogBalance;
    case SYMI::TestStitchoutButtonhole:
        return UICSew::CUICSewControl::ePTButtonhole;
    default:
        return UICSew::CUICSewControl::eNone;
    }
}

void CUICSrcApp::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    // Nothing was made when the logic could not be made.
    if (m_state == nullptr)
        return;
    // The casts give the list a single element type, which the braces need to deduce it from four
    // different pointer types.
    for (CUICSrcModelState* model :
         {m_state, static_cast<CUICSrcModelState*>(m_startStop),
          static_cast<CUICSrcModelState*>(m_startStep), static_cast<CUICSrcModelState*>(m_step)})
        model->reset();
    m_ptConfirmationFactory->reset();
    // The reset comes before the run below, so it falls on what the previous mode left and not on
    // the script of the new one.
    m_scriptRunner->reset();
    setSubscription(MSBI::CMsgSrcCommand::ID, true);

    // These sub-modes get the command straight away, without a message from the bus.
    if (subMode == SYMI::Default || subMode == SYMI::Idle || subMode == SYMI::IdlePAM)
        m_scriptRunner->run(runMode, subMode, kSrcStopCommand);

    // A range test on enumerators: it takes in every sub-mode numbered between the two, so the
    // order of the enumeration matters. A value inserted there would also shut the sewing control
    // down.
    if (subMode >= SYMI::SaveUserSettings && subMode <= SYMI::AutomaticUpdateRestoreUserSettings)
    {
        // The empty confirmation means that nobody is told when the control is down.
        m_control->deInitialize(UICI::CUIConfirmationPtr());
    }
    else
    {
        // The start is asked for twice. If the initialisation ends later, the direct start can
        // come too early and m_controlStarter repeats it on completion; a control that is already
        // initialised can take the direct one.
        m_control->initialize(UICI::CUIConfirmation::create(&m_controlStarter));
        m_control->start();
    }

    // This follows the start of the control because the category is opened on it. A category that
    // is already open is not opened again, so entering the same sub-mode twice leaves it as it is.
    const int category = stitchOutCategory(runMode, subMode);
    if (category != UICSew::CUICSewControl::eNone && m_control->getStitchCategory() != category)
        m_control->openStitchCategory(
            category,
            PARI::CParameterPtr(
                new PARI::CParameter(PARI::TAV_CATALOG_NODE_INDEX, new PARI::CVariant(int32_t{1}))),
            true);
}

void CUICSrcApp::CControlStarter::onUIConfirmDone()
{
    // Taken only by a control in its initialised state; a started one drops it.
    if (UICSew::CUICSewControl* control = m_app.getControl())
        control->start();
}

void CUICSrcApp::handle(MSBI::CMsgSrcCommand& message)
{
    // The modes are read when the message is handled, so a command runs under the mode current at
    // that moment, even if it was posted under an earlier one.
    if (m_scriptRunner != nullptr)
        m_scriptRunner->run(getRunMode(), getSubMode(), message.getCommand());
}

} // namespace UICSrc
