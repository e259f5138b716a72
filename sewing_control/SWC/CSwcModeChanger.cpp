// The sewing mode changer: its states in one block, the actions of selecting, starting,
// silencing and leaving a sewing mode, and termination. Sewing controller thread.
#include "sewing_control/SWC/CSwcModeChanger.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/EVariantType.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSewingControllerMGR.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcModeRegularSewing.h"
#include "sewing_control/SWC/CSwcModeServiceBalanceAdjustmentSewing.h"
#include "sewing_control/SWC/CSwcModeZltFreeHandSewing.h"
#include "sewing_control/SWC/CSwcModeZltSewing.h"
#include "sewing_control/SWC/SWCEvents.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcCommandSupplier.h"
#include "sewing_production/SWC/CSwcCommandSupplierAddOnStitches.h"
#include "sewing_production/SWC/CSwcCommandSupplierTieUpStitches.h"
#include "sewing_production/SWC/CSwcMainDrive.h"

namespace SWC
{

namespace
{

using PrepareEvent = toSWCPrepareModeChange_CSwcModeChanger_Event;

// The last published TAV_TIE_UP_STITCHES as a 32-bit count, or 0 when there is none.
int32_t lastTieUpStitches()
{
    // Reads the message's last published value instead of asking for a new one, so a parameter
    // that was never published gives a null pointer here.
    const PARI::CParameterPtr parameter =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_TIE_UP_STITCHES);
    if (parameter.isNull())
        return 0;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    // Only long, bool and float values are read as a number; a missing value or another type
    // counts as 0, which the caller treats as nothing to apply.
    if (value == nullptr ||
        (value->getType() != PARI::VT_LONG && value->getType() != PARI::VT_BOOL &&
         value->getType() != PARI::VT_FLOAT))
        return 0;
    return value->getLong();
}

} // namespace

CSwcModeChanger::CSwcModeChanger(const std::string& n, CStitchManager* stitchManager,
                                 CSewingControllerMGR* manager, OMThread* thread,
                                 const CSewingController::WorkerFactory& makeWorker)
    : TCSI::CObservableReactive("SWC::CSwcModeChanger"), name(n), itsCSewingControllerMGR(manager)
{
    setThread(thread);
    // The chart can be built while the mode and facade pointers are still null: its lambdas
    // capture this and read the members only when an event runs them.
    buildStatechart();
    TCSI_ASSERT_TEXT(stitchManager != nullptr, "the mode changer needs the stitch manager");
    itsCStitchManager = stitchManager;

    // The facade has to exist before the four modes, because each of them keeps this pointer for
    // its whole life.
    itsCSewingController =
        new CSewingController(name, itsCStitchManager, itsCSewingControllerMGR, makeWorker);
    TCSI_ASSERT(itsCSewingController != nullptr);
    itsCStitchManager->setController(itsCSewingController);
    itsRegularSewingMode = new CSwcModeRegularSewing(itsCSewingController, itsCStitchManager);
    itsServiceBalanceAdjustmentSewingMode =
        new CSwcModeServiceBalanceAdjustmentSewing(itsCSewingController, itsCStitchManager);
    itsZltSewingMode = new CSwcModeZltSewing(itsCSewingController, itsCStitchManager);
    itsZltFreeHandSewingMode =
        new CSwcModeZltFreeHandSewing(itsCSewingController, itsCStitchManager);
    TCSI_ASSERT(itsRegularSewingMode != nullptr &&
                itsServiceBalanceAdjustmentSewingMode != nullptr && itsZltSewingMode != nullptr &&
                itsZltFreeHandSewingMode != nullptr);

    // Gives currentMode a valid target from the start; selectMode replaces it before a sewing mode
    // is entered.
    currentMode = itsRegularSewingMode;
    // The facade registered itself for the start handshake while it was made.
    restoreImmediatelyBeforeStart = itsCSewingController->isImmediatelyBeforeStartRegistered();
}

CSwcModeChanger::~CSwcModeChanger()
{
    // After evSWCTerminate the facade is already deleted and the pointer is null, so this block
    // runs only when the changer goes without that step.
    if (itsCSewingController != nullptr)
    {
        itsCSewingController->prepareTerminate();
        delete itsCSewingController;
        itsCSewingController = nullptr;
    }
    delete itsZltFreeHandSewingMode;
    delete itsZltSewingMode;
    delete itsRegularSewingMode;
    delete itsServiceBalanceAdjustmentSewingMode;
}

void CSwcModeChanger::buildStatechart()
{
    OMLeafState& standby = root().leaf("standby");
    OMOrState& sewingMode = root().orState("sewingMode");
    OMLeafState& sewingModeInitialized = sewingMode.leaf("sewingModeInitialized");
    OMLeafState& sewingWorking = sewingMode.leaf("sewingWorking");
    OMLeafState& sewingSilent = sewingMode.leaf("SewingSilent");
    OMLeafState& readyForModeChange = root().leaf("readyForModeChange");
    OMLeafState& readyToTerminate = root().leaf("readyToTerminate");
    root().setDefault(standby);
    sewingMode.setDefault(sewingModeInitialized);

    // The four entries into a sewing mode, from standby and from readyForModeChange.
    for (OMState* state :
         {static_cast<OMState*>(&standby), static_cast<OMState*>(&readyForModeChange)})
    {
        // The selection runs as the transition's action, ahead of sewingMode's entry, which starts
        // whatever currentMode then points to. For example, evSWCEnterZLTSewingMode sets
        // currentMode to the ZLT mode, and the entry then calls that mode's doStartMode.
        state->on<evSWCEnterSewingMode>(sewingMode, [this] { selectMode(itsRegularSewingMode); })
            .on<evSWCEnterZLTSewingMode>(sewingMode, [this] { selectMode(itsZltSewingMode); })
            .on<evSWCEnterFreeHandSewing>(sewingMode,
                                          [this] { selectMode(itsZltFreeHandSewingMode); })
            .on<evSWCEnterServiceBalanceAdjustmentMode>(
                sewingMode, [this] { selectMode(itsServiceBalanceAdjustmentSewingMode); });
    }
    standby.on<evSWCPrepareTerminate>(readyToTerminate);

    // Entry and exit of the outer state frame the whole stay in a sewing mode. Moving between
    // sewingWorking and SewingSilent stays inside it, so the mode is not started again and
    // inSewingMode stays true during silence.
    sewingMode
        .onEntry([this] {
            TCSI_ASSERT(currentMode != nullptr);
            currentMode->doStartMode();
            inSewingMode = true;
        })
        .onExit([this] { inSewingMode = false; })
        .on(PrepareEvent::Id,
            [this, &readyForModeChange](OMEvent& event) {
                // The run mode is copied out of the event and captured by value, so the action
                // does not depend on the event object.
                const SYMI::ERunModes runMode = static_cast<PrepareEvent&>(event).runMode;
                transitionTo(readyForModeChange, [this, runMode] { leaveForRunMode(runMode); });
                return true;
            })
        .on<evSWCPrepareTerminate>(readyToTerminate, [this] { leaveForTermination(); });

    // The mode is already prepared at this point; the main drive and the start conditions wait for
    // evSWCDoStart, which moves on to sewingWorking.
    sewingModeInitialized.on<evSWCDoStart>(sewingWorking);

    // Returning false from the prepare handler hands the event to the enclosing sewingMode, whose
    // handler leaves for readyForModeChange. Either way exitSewingWorking runs first, so the
    // conditions are revoked before the facade falls silent or the mode is stopped.
    sewingWorking.onEntry([this] { enterSewingWorking(); })
        .onExit([this] { exitSewingWorking(); })
        .on(PrepareEvent::Id, [this, &sewingSilent](OMEvent& event) {
            // Not silent: sewingMode leaves for the coming run mode.
            if (!isSilentSubMode(&static_cast<PrepareEvent&>(event)))
                return false;
            transitionTo(sewingSilent);
            return true;
        });

    sewingSilent
        .onEntry([this] {
            // The flag is raised before the facade falls silent and cleared after it has come
            // back, so isSilent() also reads true while either call is running.
            silent = true;
            itsCSewingController->enterSilentMode();
        })
        .onExit([this] {
            itsCSewingController->exitSilentMode();
            silent = false;
        })
        .on(PrepareEvent::Id, [this, &sewingWorking, &readyForModeChange](OMEvent& event) {
            auto& prepare = static_cast<PrepareEvent&>(event);
            // Another silent sub-mode (Setup's pages change it as they are shown): silent still.
            if (isSilentSubMode(&prepare))
                return true;
            // The silent test above has precedence: a sub-mode the manager reports as both silent
            // and sewing keeps the controller silent. One that is neither takes the else branch
            // and leaves the sewing mode, just as sewingMode's own handler would.
            if (isSewingSubMode(&prepare))
            {
                transitionTo(sewingWorking, [this] { applyTieUpStitchesAndTrigger(); });
            }
            else
            {
                const SYMI::ERunModes runMode = prepare.runMode;
                transitionTo(readyForModeChange, [this, runMode] { leaveForRunMode(runMode); });
            }
            return true;
        });

    // The sewing mode has already been stopped on the way in here, so termination only has to
    // prepare the facade; from sewingMode the same event also stops the mode.
    readyForModeChange
        .on<evSWCEnterEmbroideryMode>(
            readyForModeChange, [this] { itsCSewingController->disableFunctionChainSecuring(); })
        .on<evSWCPrepareTerminate>(readyToTerminate,
                                   [this] { itsCSewingController->prepareTerminate(); });

    // The deletion waits for a second event, evSWCTerminate; until it arrives the facade and the
    // stitch manager stay alive in this state.
    readyToTerminate.on<evSWCTerminate>([this] { terminateParts(); });
}

bool CSwcModeChanger::startBehavior()
{
    // The two results are kept in locals so that && cannot skip the facade's start when the
    // chart's own start fails.
    const bool chart = CObservableReactive::startBehavior();
    const bool facade = itsCSewingController->startBehavior();
    return chart && facade;
}

bool CSwcModeChanger::readConfiguration()
{
    return itsCSewingController->readConfiguration();
}

template <class Event> void CSwcModeChanger::post(Event* event)
{
    const bool sent = sendKept(event);
    TCSI_ASSERT_TEXT(sent, "a mode changer event could not be queued");
}

void CSwcModeChanger::receiveEvSWCDoStart()
{
    post(new evSWCDoStart());
}

void CSwcModeChanger::receiveEvSWCEnterSewingMode(SYMI::CStepTokenPtr token)
{
    post(new evSWCEnterSewingMode(token));
}

void CSwcModeChanger::receiveEvSWCEnterZLTSewingMode(SYMI::CStepTokenPtr token)
{
    post(new evSWCEnterZLTSewingMode(token));
}

void CSwcModeChanger::receiveEvSWCEnterFreeHandSewing(SYMI::CStepTokenPtr token)
{
    post(new evSWCEnterFreeHandSewing(token));
}

void CSwcModeChanger::receiveEvSWCEnterServiceBalanceAdjustmentMode(SYMI::CStepTokenPtr token)
{
    post(new evSWCEnterServiceBalanceAdjustmentMode(token));
}

void CSwcModeChanger::receiveEvSWCEnterEmbroideryMode(SYMI::CStepTokenPtr token)
{
    post(new evSWCEnterEmbroideryMode(token));
}

void CSwcModeChanger::receiveEvSWCPrepareTerminate(SYMI::CStepTokenPtr token)
{
    post(new evSWCPrepareTerminate(token));
}

void CSwcModeChanger::receiveEvSWCTerminate()
{
    post(new evSWCTerminate());
}

void CSwcModeChanger::SWCPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    // The result is dropped because being ignored is a normal outcome: standby, readyForModeChange
    // and readyToTerminate have no handler for this event, so in those states the call changes
    // nothing.
    static_cast<void>(triggerEvent(new PrepareEvent(runMode, subMode)));
}

bool CSwcModeChanger::isSilentSubMode(const PrepareEvent* event)
{
    // The manager is looked up afresh for each query through its interface, not through the
    // pointer given to the constructor, so the singleton must exist whenever a prepare event
    // reaches sewingWorking or SewingSilent.
    SWCI::ISewingControllerMGR* manager = SWCI::ISewingControllerMGR::getInstance();
    TCSI_ASSERT_TEXT(manager != nullptr, "no sewing controller manager");
    return manager->isSilentSubMode(event->runMode, event->subMode);
}

bool CSwcModeChanger::isSewingSubMode(const PrepareEvent* event)
{
    SWCI::ISewingControllerMGR* manager = SWCI::ISewingControllerMGR::getInstance();
    TCSI_ASSERT_TEXT(manager != nullptr, "no sewing controller manager");
    return manager->isSewingSubMode(event->runMode, event->subMode);
}

CSwcMode* CSwcModeChanger::getRegularSewingMode() const
{
    return itsRegularSewingMode;
}

CSwcMode* CSwcModeChanger::getServiceBalanceAdjustmentSewingMode() const
{
    return itsServiceBalanceAdjustmentSewingMode;
}

CSwcMode* CSwcModeChanger::getZltSewingMode() const
{
    return itsZltSewingMode;
}

CSwcMode* CSwcModeChanger::getZltFreeHandSewingMode() const
{
    return itsZltFreeHandSewingMode;
}

// currentMode must be set here before sewingMode's entry runs, since that entry asserts it and
// starts it. All four evSWCEnter* sewing events pass through this method.
void CSwcModeChanger::selectMode(CSwcMode* mode)
{
    TCSI_ASSERT_TEXT(mode != nullptr, "no such sewing mode");
    currentMode = mode;
    itsCSewingController->selectSewingMode();
}

// Runs on the first start and again on each return from silence, so everything exitSewingWorking
// takes down is set up anew. The message bus is opened last, when the drive, the conditions and
// the handshake are in place; doStopMode closes it, not exitSewingWorking.
void CSwcModeChanger::enterSewingWorking()
{
    currentMode->doRegisterMainDrive();
    currentMode->doSetConditions();
    static_cast<void>(itsCSewingController->setMaxDifferenceCoords(true));
    // The flag is used once per entry: the handshake registration comes back only if it was
    // present when sewingWorking was last left, or, on the first entry, when the facade was made.
    if (restoreImmediatelyBeforeStart)
    {
        restoreImmediatelyBeforeStart = false;
        itsCSewingController->registerImmediatelyBeforeStart();
    }
    itsCSewingController->setMsgBusAllowed(true);
}

void CSwcModeChanger::exitSewingWorking()
{
    CSwcMainDrive* mainDrive = itsCSewingController->getMainDrive();
    // A machine still running is reported as stopped while the main drive is registered; further
    // down the drive is unregistered.
    if (mainDrive != nullptr && itsCSewingController->isMachineRunning())
        mainDrive->onMachineStopped();
    // Remembers the registration before removing it. If it was not registered, the flag stays
    // false and the next entry does not add it.
    if (itsCSewingController->isImmediatelyBeforeStartRegistered())
    {
        restoreImmediatelyBeforeStart = true;
        itsCSewingController->unregisterImmediatelyBeforeStart();
    }
    // The teardown runs against the order of the entry: conditions first, then the main drive they
    // were set after.
    currentMode->doRevokeConditions();
    currentMode->doUnregisterMainDrive();
}

// Runs on the way from silence back to sewingWorking, picking up a tie-up count changed in the
// meantime. With a published count of 3, applyTieUpStitches(3) is called; with 0, a negative count
// or no usable value the facade keeps what it has. The process trigger is updated in either case.
void CSwcModeChanger::applyTieUpStitchesAndTrigger()
{
    const int32_t count = lastTieUpStitches();
    if (count > 0)
        itsCSewingController->applyTieUpStitches(count);
    itsCSewingController->updateProcessTrigger(false);
}

// The facade leaves its sewing mode first, then the mode is released. The coming run mode is
// passed on because doStopMode exports the pattern when it is Embroidery.
void CSwcModeChanger::leaveForRunMode(SYMI::ERunModes runMode)
{
    itsCSewingController->leaveSewingMode();
    currentMode->doStopMode(runMode);
}

// No run mode follows, so LAST_RUNMODE is passed in its place. The mode has to stop before
// prepareTerminate, as doStopMode still works through the facade and the stitch manager.
void CSwcModeChanger::leaveForTermination()
{
    currentMode->doStopMode(SYMI::LAST_RUNMODE);
    itsCSewingController->prepareTerminate();
}

// The facade goes before the stitch manager it was built with. Its pointer is cleared so that the
// destructor does not delete it again. The four modes still hold both old pointers and must not be
// called from here on; the destructor only deletes them.
void CSwcModeChanger::terminateParts()
{
    delete itsCSewingController;
    itsCSewingController = nullptr;
    TCSI_ASSERT_TEXT(itsCStitchManager != nullptr, "no stitch manager at termination");
    delete itsCStitchManager;
    itsCStitchManager = nullptr;
    // The stitch production's process-wide parts (axes, command suppliers) belong to this
    // machine's sewing controller thread: a later start in this process makes its own.
    CSwcCommandSupplier::destroyInstance();
    CSwcCommandSupplierTieUpStitches::destroyInstance();
    CSwcCommandSupplierAddOnStitches::destroyInstance();
    CSwcAxisRegistry::destroyInstance();
    // The framework deletes the mode changer after this step.
    terminate();
}

} // namespace SWC
