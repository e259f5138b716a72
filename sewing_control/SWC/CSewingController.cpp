// The sewing controller facade: construction and destruction of the owned objects in their
// order, the start of their statecharts and the wiring, the configuration phase, the forwards
// to the sewing worker and the main drive, and the machine functions behind the keys.
//
// Runs on the sewing controller thread.
#include "sewing_control/SWC/CSewingController.h"

#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IErrorManager.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemMGR.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/ASwcObject.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"
#include "sewing_control/SWC/CSwcMsgBusClient.h"
#include "sewing_control/SWC/CSwcStitchSnapShot.h"
#include "sewing_control/SWC/CSwcUSPErrorHandler.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWCI/ISewingControllerMGR.h"
#include "sewing_production/SWC/CControlInputCB.h"
#include "sewing_production/SWC/COperationAdapter.h"
#include "sewing_production/SWC/CStateOutputCB.h"
#include "sewing_production/SWC/CSwcLMSSensorCB.h"
#include "sewing_production/SWC/CSwcLMSUpdater.h"
#include "sewing_production/SWC/CSwcMainDriveComposition.h"
#include "sewing_production/SWC/CSwcNeedlePositionXObserver.h"
#include "sewing_production/SWC/CSwcOperations.h"
#include "sewing_production/SWC/CSwcSewingWorkerDualLayerCoords.h"
#include "sewing_production/SWC/SWCInOperations.h"

#include <atomic>
#include <cmath>

namespace SWC
{

namespace
{

// The machine functions' flags, held once per process.
std::atomic<bool> s_backSteppingActive{false};
// These flags cover the process, not one controller. An activateVF method that finds its flag
// already equal to the requested state returns without touching the key code handler, so a flag
// left on by an earlier controller would keep a new one from registering its callback.
std::atomic<bool> s_functionChainSecuringActive{false};
std::atomic<bool> s_patternTemporaryBreakAtEndActive{false};
std::atomic<bool> s_segmentChangeActive{false};

// Wraps a plain bool the way the processor's setControlLinkValue takes it, as a parameter with an
// id and a variant value.
PARI::CParameterPtr boolParameter(int id, bool value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The child at index of element, or null.
USP::AElement* childAt(USP::AElement* element, int index)
{
    // Null, negative and too large indices all end in null, so lookups can be chained without
    // tests in between. With three children, index 2 gives the last one and index 3 gives null.
    if (element == nullptr || index < 0 || index >= element->getChildCount())
        return nullptr;
    return element->getChild(index);
}

} // namespace

// Sends on a change only, so repeated calls with the same state put no further messages out. The
// new state is stored before the send, so that a call arriving during the send already compares
// against it.
void CSewingController::CSwcConditionItemStateChangedSender::setFulfilled(bool on)
{
    if (on == m_fulfilled)
        return;
    m_fulfilled = on;
    send(m_conditionItem, on, false);
}

// Enters a new object in the list that the destructor hands to deleteSwcObjects, and returns the
// typed pointer for the member. An object passed here must not be held by a smart pointer as well,
// or it would be deleted twice.
template <class T> T* CSewingController::own(T* object)
{
    TCSI_ASSERT(object != nullptr);
    m_ownedObjects.push_back(object);
    return object;
}

// Builds the parts in dependency order, since many take this controller, the configuration or the
// thread. The adapters for the machine functions are not made here; until startBehavior creates
// them, the activateVF methods return at their null test.
CSewingController::CSewingController(const std::string& name, CStitchManager* stitchManager,
                                     SWCI::ISewingControllerMGR* manager,
                                     const WorkerFactory& makeWorker)
{
    OMThread* thread = getSwcThread();
    m_parameterSet = std::make_unique<PARI::CPublicParamSetPacker>(name);
    m_configuration = std::make_unique<CSwcConfiguration>();

    // The updater is a single instance outside the owned list. It is created before the owned
    // objects and deleted after them, so it exists for their whole lifetime.
    CSwcLMSUpdater::createInstance(thread);

    m_starter = own(new CSwcCombinationStarter(this, thread));
    m_errorHandler = own(new CSwcUSPErrorHandler());
    // A factory, when given, replaces the dual layer worker. It receives only the configuration
    // and this controller, not the stitch manager or the thread, and its result is owned and
    // deleted like the default worker. A factory that returns null stops at the assertion in own.
    m_sewingWorker = own(makeWorker ? makeWorker(m_configuration.get(), this)
                                    : new CSwcSewingWorkerDualLayerCoords(
                                          m_configuration.get(), this, stitchManager, thread));
    m_composition = own(new CSwcMainDriveComposition(this));
    // Both members point to the same object, which is entered in the owned list once, through the
    // composition.
    m_mainDrive = m_composition;

    // Must follow the assignment of m_mainDrive, because the method returns without registering
    // when there is no main drive.
    registerImmediatelyBeforeStart();

    m_conditionSender =
        std::make_unique<CSwcConditionItemStateChangedSender>(CCVI::AdequateSewingTool);
    m_needleObserver = own(new CSwcNeedlePositionXObserver(this));
    m_lmsSensorCB = own(new CSwcLMSSensorCB(this, thread));
    m_stateOutputCB = own(new CStateOutputCB());
    m_controlInputCB = own(new CControlInputCB());
    m_functionChain = own(new CSwcFunctionChainSecuring(this, thread));

    TCSI_ASSERT(stitchManager != nullptr);
    TCSI_ASSERT(manager != nullptr);
    m_stitchManager = stitchManager;
    m_manager = manager;

    m_keyCodeHandler = std::make_unique<VFM::CKeyCodeHandler>(thread);

    m_operations = own(new CSwcOperations(this));
    m_busClient = own(new CSwcMsgBusClient(thread));
    m_snapShot = own(new CSwcStitchSnapShot(this));
}

// Takes the controller down in steps: the machine functions first, then the owned objects, then
// the key code handler the functions were registered with. The handler has to outlast the
// unregister calls, and the function chain and the operations have to exist while function chain
// securing is switched off.
CSewingController::~CSewingController()
{
    TCSI_ASSERT(m_parameterSet != nullptr);
    TCSI_ASSERT(m_configuration != nullptr);
    TCSI_ASSERT(m_keyCodeHandler != nullptr);
    // Every machine function goes off while the objects its switch reaches still exist, and
    // so that the process-wide flags do not outlive the handler the callbacks were in.
    activateVFFunctionChainSecuring(false);
    // If startBehavior never ran, or prepareTerminate already dropped an adapter, the call for
    // that function finds a null adapter and does nothing.
    activateVFBackSteppingPressedReleased(false);
    activateVFSegmentChange(false);
    activateVFPatternTemporaryBreakAtEnd(false);
    m_parameterSet.reset();
    m_configuration.reset();
    deleteSwcObjects(&m_ownedObjects);
    m_keyCodeHandler.reset();
    CSwcLMSUpdater::deleteInstance();
    // The USP manager is not owned here and may already be gone, hence the test before its error
    // handler is cleared.
    if (USP::CUspManager* usp = USP::CUspManager::getInstance())
        usp->getErrorManager()->setErrorHandler(nullptr);
    m_conditionSender.reset();
}

void CSewingController::injectLMSValue(float lengthMm)
{
    if (m_lmsSensorCB == nullptr)
        return;
    m_lmsSensorCB->onValueChanged(m_lmsSensorCB->mmToCounts(lengthMm * 0.9f));
}

// A null parameter is a caller's error here and asserts, unlike in requestParameterChange, which
// drops it silently.
void CSewingController::publishParameter(PARI::CParameterPtr parameter)
{
    TCSI_ASSERT(!parameter.isNull());
    m_busClient->publishParameter(parameter);
}

// Writes false for back stepping in the TEMP layer through the processor's control link. The
// segment is restarted only when the processor reports that it is processed, and restartSegment in
// turn leaves a running machine alone.
void CSewingController::resetBackStepping()
{
    static_cast<void>(getUspProcessor()->setControlLinkValue(
        boolParameter(PARI::SEW_BACK_STEPPING, false), true, true, false, PARI::TEMP));
    if (getUspProcessor()->isProcessed())
        static_cast<void>(restartSegment());
}

void CSewingController::resynchronizeSewingWorker()
{
    m_sewingWorker->doResynchronize();
}

// This and the other forwards that test m_mainDrive do nothing without a main drive. The caller
// gets no sign of it, because they return void.
void CSewingController::confirmReadyForStart(int value)
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doConfirmReadyForStart(value);
}

void CSewingController::setConditionsForZLTMode()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doSetConditionsForZLTMode();
}

void CSewingController::setConditionsForFreeHandSewingMode()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doSetConditionsForFreeHandSewingMode();
}

void CSewingController::setConditionsForServiceBalanceAdjustmentMode()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doSetConditionsForServiceBalanceAdjustmentMode();
}

void CSewingController::setConditionsForSewingMode()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doSetConditionsForSewingMode();
}

// Each function is switched off before its adapter is reset, since unregistering needs the
// adapter's pointer. Once the adapter is gone, later attempts to switch that function on return at
// the null test, so it stays off until startBehavior builds a new adapter. The restrictions and
// conditions on the main drive are revoked last.
void CSewingController::prepareTerminate()
{
    activateVFSegmentChange(false);
    m_vfSegmentChange.reset();
    activateVFPatternTemporaryBreakAtEnd(false);
    m_vfPatternTemporaryBreakAtEnd.reset();
    if (m_sewingWorker != nullptr && m_mainDrive != nullptr)
        m_mainDrive->doRevokeAllRestrictions();
    revokeConditions();
}

// Two steps: the chain object receives the cancel event, then the operations are told to disable
// the function. It also runs whenever activateVFFunctionChainSecuring switches off, so both
// objects must still exist at that time.
void CSewingController::disableFunctionChainSecuring()
{
    m_functionChain->receiveEvSwcCancelFunctionChainSecuring();
    static_cast<void>(m_operations->disableFunctionChainSecuring());
}

void CSewingController::disableSingleModeSecuring()
{
    static_cast<void>(m_operations->disableSecuringStitchesInSingleMode());
}

void CSewingController::disableStart()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doDisableStart();
}

bool CSewingController::checkCollision()
{
    return m_sewingWorker->doCollisionCheck();
}

void CSewingController::disableCommandGeneration()
{
    m_sewingWorker->doDisableAxisMoves();
}

void CSewingController::enableCommandGeneration()
{
    m_sewingWorker->doEnableAxisMoves();
}

void CSewingController::enterSilentMode()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->doEnterSilentMode();
}

void CSewingController::exitSilentMode()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->doExitSilentMode();
}

// Starts the parts, hands them their partners, creates the adapters and switches on function chain
// securing. The result covers only the six start calls; a missing length measurement system or
// test pin does not make it false.
bool CSewingController::startBehavior()
{
    // Every part is started, whatever the parts before it answered.
    bool result = m_starter->startBehavior();
    // The call stands left of && because the right operand is skipped once the left is false. If
    // the starter answers false, the worker and all later parts are still started, and the final
    // result stays false.
    result = m_sewingWorker->doInitialize() && result;
    result = m_mainDrive->doInitialize() && result;
    result = m_lmsSensorCB->startBehavior() && result;
    result = m_functionChain->startBehavior() && result;
    result = m_busClient->startBehavior() && result;

    if (LMSI::ILengthMeasurementSystemMGR* lms = LMSI::ILengthMeasurementSystemMGR::getInstance())
        m_lmsSensorCB->setLengthMeasurementSystem(lms->getLengthMeasurementSystem());
    // The three callbacks get the operations before the resolution is requested and before their
    // pointers are kept for later use.
    m_lmsSensorCB->setOperations(m_operations);
    m_stateOutputCB->setOperations(m_operations);
    m_controlInputCB->setOperations(m_operations);
    m_lmsSensorCB->requestResolution();
    // releaseSewingMode asserts on these two pointers and uses them to remove the observers from
    // the processor, so it may run only after startBehavior.
    m_registeredStateOutputCB = m_stateOutputCB;
    m_registeredControlInputCB = m_controlInputCB;

    // An adapter joins an operation to a key's virtual function. The key code handler is given the
    // raw pointer, so an adapter must stay alive for as long as its function is registered.
    m_vfBackSteppingPressed = std::make_unique<COperationAdapter>(
        m_operations->getInOpBackSteppingPressed(), "BackStepping Pressed");
    m_vfBackSteppingReleased = std::make_unique<COperationAdapter>(
        m_operations->getInOpBackSteppingReleased(), "BackStepping Released");
    m_vfSegmentChange =
        std::make_unique<COperationAdapter>(m_operations->getInOpSegmentChange(), "SegmentChange");
    m_vfPatternTemporaryBreakAtEnd = std::make_unique<COperationAdapter>(
        m_operations->getInOpPatternTemporaryBreakAtEnd(), "PatternTemporaryBreakAtEnd");
    m_vfFunctionChainSecuring = std::make_unique<COperationAdapter>(
        m_operations->getInOpFunctionChainSecuring(), "FunctionChainSecuring");

    // Start is disabled at the outset; enableStartIfCombinationLoaded is the method that asks the
    // main drive to enable it.
    disableStart();
    // Has to come after its adapter is created, otherwise the call would return at the null test
    // and the key would not be registered.
    activateVFFunctionChainSecuring(true);

    m_busClient->setOperations(m_operations);
    m_busClient->setStitchManager(m_stitchManager);
    m_busClient->setSewingController(this);

    if (IOPI::IIOPointMGR::getInstance() != nullptr)
    {
        // The pin names are taken from the configuration as it stands at this moment. Reading the
        // configuration later does not look the pins up again.
        m_testPin1 = findTestPin(m_configuration->getTestPin1());
        m_testPin2 = findTestPin(m_configuration->getTestPin2());
    }
    return result;
}

// Returns an output only once it is opened and then activated. An empty name, no I/O point
// manager, a point that is not a digital output, or a failed open or activate all give null, and
// setTestPin1 and setTestPin2 then do nothing.
IOPI::IDigitalOutput* CSewingController::findTestPin(const std::string& name)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (name.empty() || points == nullptr)
        return nullptr;
    IOPI::IDigitalOutput* output = IOPI::IDigitalOutput::castFrom(points->getIOPoint(name));
    if (output == nullptr || !output->open() || !output->activate())
        return nullptr;
    return output;
}

void CSewingController::prepareMachineFunctions(bool zlt)
{
    // Set before the calls below, because activateVFPatternTemporaryBreakAtEnd reads it and
    // refuses to switch on in a ZLT mode.
    m_zltModeActive = zlt;
    // The function is offered when the pattern being sewn carries its parameter.
    const USP::AElementPtr combination = getUspProcessor()->getCombination();
    // The current index can point to no child, or the combination can be null; the pattern is then
    // null and the function is switched off. The local combination pointer stays in scope while
    // the raw pattern pointer into it is used.
    USP::AElement* pattern = childAt(combination.get(), CSWCHelper::getCurrentPatternIndex());
    activateVFPatternTemporaryBreakAtEnd(
        pattern != nullptr &&
        pattern->hasEffectiveProperty(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END));
    activateVFFunctionChainSecuring(!zlt);
}

void CSewingController::releaseSewingMode()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->doUnregisterCB();
    TCSI_ASSERT(m_registeredStateOutputCB != nullptr);
    TCSI_ASSERT(m_registeredControlInputCB != nullptr);
    getUspProcessor()->removeObservedStateOutput(m_registeredStateOutputCB);
    getUspProcessor()->removeObservedControlInput(m_registeredControlInputCB);
}

void CSewingController::setConditionsForThreadlessStitchingMode()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doSetConditionsForThreadlessStitchingMode();
}

// Loads the configuration object first and then lets the parameter set, the operations and the
// worker read theirs. A missing persistence manager counts as a failed load: it is traced and the
// result is false, but the later parts are read all the same.
bool CSewingController::readConfiguration()
{
    // Every part is read, whatever the parts before it answered.
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    bool result = persistence != nullptr && persistence->loadObject(m_configuration.get());
    if (!result)
        trace(TCSI::eError, "CSewingController::readConfiguration: the object " +
                                std::string(CSwcConfiguration::CLASS_NAME) +
                                " could not be loaded; its defaults stand");
    result = m_parameterSet->initialize() && result;
    result = m_operations->readConfiguration() && result;
    result = m_sewingWorker->doReadConfiguration() && result;
    return result;
}

void CSewingController::registerMainDriveForZLT()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doRegisterMainDriveForZLT();
}

void CSewingController::registerMainDriveForZLTFreeHandSewing()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doRegisterMainDriveForZLTFreeHandSewing();
}

void CSewingController::registerMainDriveForRegularSewing()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doRegisterMainDriveForRegularSewing();
}

void CSewingController::revokeSpeedRestriction()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doRevokeSpeedRestriction();
}

void CSewingController::revokeConditionsForThreadlessStitchingMode()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doRevokeConditionsForThreadlessSitchingMode();
}

void CSewingController::setSpeedRestriction(int value)
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doSetSpeedRestriction(value);
}

void CSewingController::unregisterMainDrive()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doUnregisterMainDrive();
}

void CSewingController::updateCurrentStitch(int value, bool flag)
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->doUpdateCurrentStitch(value, flag);
}

void CSewingController::updatePresserFootPressure()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->doUpdatePresserFootPressure();
}

void CSewingController::updateThreadTension()
{
    m_sewingWorker->doUpdateThreadTension();
}

void CSewingController::updateUpperFeedY()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->doUpdateUpperFeedY();
}

void CSewingController::enableFunctionChainSecuring()
{
    static_cast<void>(m_operations->enableFunctionChainSecuring());
}

void CSewingController::enableSingleModeSecuring()
{
    static_cast<void>(m_operations->enableSecuringStitchesInSingleMode());
}

// Enables start for a combination with at least one child. With a null or empty combination it
// leaves the start state as it is and does not disable it.
void CSewingController::enableStartIfCombinationLoaded()
{
    if (m_mainDrive == nullptr)
        return;
    const USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (!combination.isNull() && combination->getChildCount() > 0)
        m_mainDrive->doEnableStart();
}

// The stitch manager and the worker are both switched before the starter rewinds and starts, so
// the restart finds them in the same mode. enterSingleMode keeps the same order.
void CSewingController::enterCombinationMode()
{
    m_stitchManager->switchToCombinationMode(this);
    m_sewingWorker->setCombinationMode(true);
    m_starter->rewindAndStart(0, -1, -1);
}

void CSewingController::enterSingleMode()
{
    m_stitchManager->switchToSingleMode(this);
    m_sewingWorker->setCombinationMode(false);
    m_starter->rewindAndStart(0, -1, -1);
}

void CSewingController::notifyCombinationChanged()
{
    m_busClient->forceNotification();
}

void CSewingController::forceProcessTrigger()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->doForceProcessTrigger();
}

// The caller's pointer is written only when the processor reports that it is processed. On false
// it keeps its former content.
bool CSewingController::getCurrentCombination(USP::AElementPtr& combination)
{
    if (!getUspProcessor()->isProcessed())
        return false;
    combination = getUspProcessor()->getCombination();
    return true;
}

// Without a combination the string is left untouched, so the caller should pass it in with the
// text it wants in that case. The pattern and segment titles follow the same rule.
void CSewingController::getCombinationTitle(std::string& title)
{
    const USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (!combination.isNull())
        combination->getTitle(title);
}

void CSewingController::getPatternTitle(std::string& title)
{
    const USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (USP::AElement* pattern = childAt(combination.get(), CSWCHelper::getCurrentPatternIndex()))
        pattern->getTitle(title);
}

void CSewingController::getSegmentTitle(std::string& title)
{
    const USP::AElementPtr combination = getUspProcessor()->getCombination();
    USP::AElement* pattern = childAt(combination.get(), CSWCHelper::getCurrentPatternIndex());
    // A null pattern goes through childAt as a null element and gives a null segment, so one test
    // covers both levels.
    if (USP::AElement* segment = childAt(pattern, CSWCHelper::getCurrentSegmentIndex()))
        segment->getTitle(title);
}

void CSewingController::checkStitchManager()
{
    TCSI_ASSERT(m_stitchManager != nullptr);
}

bool CSewingController::hasFabricFeedX()
{
    return m_sewingWorker != nullptr && m_sewingWorker->hasFabricFeedX();
}

bool CSewingController::hasNeedleBarClutch()
{
    return m_sewingWorker != nullptr && m_sewingWorker->hasNeedleBarClutch();
}

// Answers true for a running machine although nothing is restarted then, so true does not prove a
// restart. False comes back only when the machine is not running and there is no worker.
bool CSewingController::restartSegment()
{
    if (isMachineRunning())
        return true;
    if (m_sewingWorker == nullptr)
        return false;
    m_sewingWorker->handleRestartSegment();
    m_sewingWorker->doRestartActuations();
    // Done last, so the worker has handled the restart and its actuations before the trigger is
    // set again.
    updateProcessTrigger(false);
    return true;
}

// Sends the change message directly, not through the bus client as publishParameter does. The
// value travels as the integer 1, not as a bool.
void CSewingController::publishTieUpStitchesOn()
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_TIE_UP_STITCHES, new PARI::CVariant(int32_t{1}))));
}

bool CSewingController::isCombinationMode()
{
    return m_stitchManager->isCombinationMode();
}

bool CSewingController::isInSewingMode()
{
    SWCI::ISewingControllerMGR* manager = SWCI::ISewingControllerMGR::getInstance();
    return manager != nullptr && manager->isInSewingMode();
}

bool CSewingController::isMachineRunning()
{
    return m_mainDrive != nullptr && m_mainDrive->isMachineRunning();
}

bool CSewingController::isMsgBusSubscribed()
{
    return m_busClient->isRegistered();
}

// Only asks whether the processor is initialized and changes nothing itself. updateProcessTrigger
// uses the answer.
bool CSewingController::initializeProcessing()
{
    return getUspProcessor()->isInitialized();
}

// A combination still being processed is first rewound, start is disabled and the processor is
// reset; only then is the new one selected. The worker is resynchronized in either case, and the
// result is that of selectCombination alone.
bool CSewingController::reselectCombination(USP::AElementPtr combination)
{
    resynchronizeSewingWorker();
    if (getUspProcessor()->isProcessed())
    {
        static_cast<void>(CSWCHelper::rewind(-1, -1, -1));
        disableStart();
        getUspProcessor()->reset();
    }
    return selectCombination(combination);
}

// Shares its sender with setNeedleBarRangeCondition, so both act on one state and the latest call
// decides. After true from here, false from there withdraws the condition.
void CSewingController::setStartCondition(bool fulfilled)
{
    m_conditionSender->setFulfilled(fulfilled);
}

void CSewingController::setCoordinateOption(int value)
{
    m_sewingWorker->setCoordinateOption(value);
}

void CSewingController::startSewing(int value)
{
    // The answer of the collision check becomes the start condition unchanged: true fulfils it and
    // false withdraws it. It is published before the stitch manager starts, and the start call is
    // made with either answer.
    setStartCondition(checkCollision());
    m_stitchManager->startSewing(value);
}

// Counterpart of onMachineStopped: the processor's trace level is 1 and snapshots are disabled
// while the machine runs, and both are set back at the stop.
void CSewingController::onMachineStarted()
{
    USP::IProcessor::setTraceLevel(1);
    m_busClient->disableSnapshot();
}

// Releases the stop position and tells the function chain about the stop before snapshots are
// enabled again. Editing is requested last, and only in combination mode.
void CSewingController::onMachineStopped()
{
    USP::IProcessor::setTraceLevel(0);
    if (m_mainDrive != nullptr)
        static_cast<void>(m_mainDrive->doReleaseStopPositionReached());
    if (m_functionChain != nullptr)
        m_functionChain->receiveEvSwcFunctionChainMachineStopped();
    m_busClient->enableSnapshot();
    if (m_stitchManager->isCombinationMode())
        m_stitchManager->requestEditing();
}

void CSewingController::updateProcessTrigger(bool force)
{
    const bool initialized = initializeProcessing();
    // force can only add to the trigger. An uninitialized processor with force gives true, and an
    // initialized one gives true even without force; false needs both to be false.
    m_sewingWorker->setProcessTrigger(initialized || force);
}

void CSewingController::changePatternOffset(PARI::CParameterPtr parameter)
{
    m_stitchManager->changePatternOffset(parameter);
}

void CSewingController::notifyPresserFootRecommendation(int value)
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->setPresserFootRecommendation(value);
}

void CSewingController::refreshSewingWorker()
{
    m_sewingWorker->doRefresh();
}

void CSewingController::applyScale(PARI::CParameterPtr parameter)
{
    if (parameter.isNull())
        return;
    setMaxDifferenceCoords(false);
    m_sewingWorker->notifyScaleChanged(parameter);
}

void CSewingController::setTieUpStrategy(PARI::CParameterPtr strategy)
{
    m_sewingWorker->setTieUpStrategy(strategy);
}

void CSewingController::selectPattern(int value)
{
    m_sewingWorker->selectPattern(value);
}

void CSewingController::setNeedleBarRangeCondition(bool fulfilled)
{
    m_conditionSender->setFulfilled(fulfilled);
}

void CSewingController::insertSecuringStitchesOnThreadCutterStarted()
{
    m_sewingWorker->insertSecuringStitchesOnThreadCutter();
}

void CSewingController::overrideSecuringStitchesForImmediatelyBeforeThreadCutter()
{
    // No securing stitches before the thread cutter exist on this machine.
    trace(TCSI::eInfo, "CSewingController::overrideSecuringStitchesForImmediatelyBeforeThread"
                       "Cutter: no handler on this machine, ignored");
}

void CSewingController::registerImmediatelyBeforeStart()
{
    if (m_mainDrive == nullptr)
        return;
    m_immediatelyBeforeStartRegistered = true;
    m_mainDrive->doRegisterImmediatelyBeforeStart();
}

void CSewingController::enableTieUpStitchOperations(bool on)
{
    m_operations->enableTieUpStitches(on);
}

void CSewingController::leaveSewingMode()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->leaveSewingMode();
}

void CSewingController::applyTieUpStitches(int32_t count)
{
    m_sewingWorker->insertTieUpStitches(count);
}

// An empty stitch manager has no single entry to update, so it leads to a complete request
// whatever index was passed. Otherwise only the part at index is requested.
void CSewingController::updateSnapshot(bool complete, int index)
{
    if (complete || m_stitchManager->isEmpty())
        m_snapShot->requestComplete();
    else
        m_snapShot->requestUpdate(index, -1, -1);
}

void CSewingController::selectSewingMode()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->selectSewingMode();
}

void CSewingController::revokeConditions()
{
    if (m_mainDrive != nullptr)
        m_mainDrive->doRevokeConditions();
}

// Goes through the combination starter, whereas rewindProcessor hands its three positions straight
// to the stitch manager.
void CSewingController::rewindTo(int level)
{
    m_starter->restartAt(level);
}

void CSewingController::rewindProcessor(int pattern, int segment, int action)
{
    m_stitchManager->rewind(pattern, segment, action);
}

void CSewingController::requestParameterChange(PARI::CParameterPtr parameter)
{
    if (!parameter.isNull())
        static_cast<void>(
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(parameter));
}

void CSewingController::sendSnapshot()
{
    m_snapShot->send();
}

void CSewingController::setZLTInsertSecuringStitchesIsActive(bool on)
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->setZLTInsertSecuringStitchesIsActive(on);
}

void CSewingController::setMyWaitForLMS(bool on)
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->setMyWaitForLMS(on);
}

void CSewingController::setNeedleBarClutchState(bool on)
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->setNeedleBarClutchState(on);
}

void CSewingController::setThreadTensionStrategy(PARI::CParameterPtr strategy)
{
    m_sewingWorker->setThreadTensionStrategy(strategy);
}

void CSewingController::setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr strategy)
{
    m_sewingWorker->setThreadTensionStrategyDirectionalSewing(strategy);
}

void CSewingController::setTestPin1(bool on)
{
    if (m_testPin1 != nullptr)
        static_cast<void>(m_testPin1->write(on ? 1u : 0u));
}

void CSewingController::setTestPin2(bool on)
{
    if (m_testPin2 != nullptr)
        static_cast<void>(m_testPin2->write(on ? 1u : 0u));
}

// Maps a parameter id to its machine function. Function chain securing has no case here; it is
// switched by startBehavior, prepareMachineFunctions and the destructor. Other ids are ignored.
void CSewingController::activateVFByParameter(int parameterId, bool on)
{
    switch (parameterId)
    {
    case PARI::SEW_SEGMENT_CHANGE:
        activateVFSegmentChange(on);
        break;
    case PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END:
        activateVFPatternTemporaryBreakAtEnd(on);
        break;
    case PARI::SEW_BACK_STEPPING:
        activateVFBackSteppingPressedReleased(on);
        break;
    default:
        break;
    }
}

// Undoes registerImmediatelyBeforeStart. The flag is changed only when a main drive exists, so it
// keeps step with what the drive was told.
void CSewingController::unregisterImmediatelyBeforeStart()
{
    if (m_mainDrive == nullptr)
        return;
    m_immediatelyBeforeStartRegistered = false;
    m_mainDrive->doUnregisterImmediatelyBeforeStart();
}

void CSewingController::finishRewind()
{
    m_sewingWorker->finishRewind();
}

void CSewingController::beginRewind(bool flag)
{
    m_sewingWorker->beginRewind(flag);
}

void CSewingController::valueFromLMSReceived()
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->valueFromLMSReceived();
}

void CSewingController::setOrientation(PARI::CParameterPtr angle)
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->notifyOrientationChanged(angle);
}

void CSewingController::setNeedleBarClutchInvolved(bool involved)
{
    // Passing false is not enough to take the clutch out: if the processor reports orientation or
    // skip stitches, the worker still receives true.
    if (m_sewingWorker != nullptr)
        m_sewingWorker->setNeedleBarClutchInvolved(
            involved || getUspProcessor()->hasOrientationOrSkipStitches());
}

// ---- machine functions ----

void CSewingController::activateVFBackSteppingPressedReleased(bool on)
{
    // Pressed and released go on and off as a pair, so both adapters must exist before either is
    // registered.
    if (m_vfBackSteppingPressed == nullptr || m_vfBackSteppingReleased == nullptr ||
        on == s_backSteppingActive)
        return;
    if (on)
    {
        m_keyCodeHandler->registerVirtualFunctionCB(VF_BACK_STEPPING_PRESSED,
                                                    m_vfBackSteppingPressed.get());
        m_keyCodeHandler->registerVirtualFunctionCB(VF_BACK_STEPPING_RELEASED,
                                                    m_vfBackSteppingReleased.get());
    }
    else
    {
        // Unregistering passes the same adapter pointer that was registered, so the adapter may
        // not be replaced while the function is on.
        m_keyCodeHandler->unregisterVirtualFunctionCB(VF_BACK_STEPPING_PRESSED,
                                                      m_vfBackSteppingPressed.get());
        m_keyCodeHandler->unregisterVirtualFunctionCB(VF_BACK_STEPPING_RELEASED,
                                                      m_vfBackSteppingReleased.get());
    }
    s_backSteppingActive = on;
}

void CSewingController::activateVFFunctionChainSecuring(bool on)
{
    if (m_vfFunctionChainSecuring == nullptr || on == s_functionChainSecuringActive)
        return;
    if (on)
    {
        m_keyCodeHandler->registerVirtualFunctionCB(VF_FUNCTION_CHAIN_SECURING,
                                                    m_vfFunctionChainSecuring.get());
    }
    else
    {
        // A running chain is cancelled before its key goes.
        disableFunctionChainSecuring();
        m_keyCodeHandler->unregisterVirtualFunctionCB(VF_FUNCTION_CHAIN_SECURING,
                                                      m_vfFunctionChainSecuring.get());
    }
    // Written after the handler calls, so the flag changes only once the switch has been carried
    // out.
    s_functionChainSecuringActive = on;
}

// The ZLT test applies to switching on only. A function that was switched on earlier can still be
// taken off in a ZLT mode, and a refused request leaves the flag as it was.
void CSewingController::activateVFPatternTemporaryBreakAtEnd(bool on)
{
    if (m_vfPatternTemporaryBreakAtEnd == nullptr || on == s_patternTemporaryBreakAtEndActive)
        return;
    // Not offered in the ZLT modes.
    if (on && m_zltModeActive)
        return;
    if (on)
        m_keyCodeHandler->registerVirtualFunctionCB(VF_PATTERN_TEMPORARY_BREAK_AT_END,
                                                    m_vfPatternTemporaryBreakAtEnd.get());
    else
        m_keyCodeHandler->unregisterVirtualFunctionCB(VF_PATTERN_TEMPORARY_BREAK_AT_END,
                                                      m_vfPatternTemporaryBreakAtEnd.get());
    s_patternTemporaryBreakAtEndActive = on;
}

void CSewingController::activateVFSegmentChange(bool on)
{
    if (m_vfSegmentChange == nullptr || on == s_segmentChangeActive)
        return;
    if (on)
        m_keyCodeHandler->registerVirtualFunctionCB(VF_SEGMENT_CHANGE, m_vfSegmentChange.get());
    else
        m_keyCodeHandler->unregisterVirtualFunctionCB(VF_SEGMENT_CHANGE, m_vfSegmentChange.get());
    s_segmentChangeActive = on;
}

bool CSewingController::isBackSteppingActive()
{
    return s_backSteppingActive;
}

bool CSewingController::isFunctionChainSecuringActive()
{
    return s_functionChainSecuringActive;
}

bool CSewingController::isPatternTemporaryBreakAtEndActive()
{
    return s_patternTemporaryBreakAtEndActive;
}

bool CSewingController::isSegmentChangeActive()
{
    return s_segmentChangeActive;
}

// Writes the caller's parameter to the processor's TEMP layer and returns its answer. Unlike
// enterCombinationMode, it does not switch the stitch manager or the worker and does not restart
// anything.
bool CSewingController::forceCombinationMode(PARI::CParameterPtr parameter)
{
    return getUspProcessor()->setControlLinkValue(parameter, true, true, false, PARI::TEMP);
}

} // namespace SWC
