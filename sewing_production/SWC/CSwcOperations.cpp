// The operations registry: creation of every operation in a fixed order, the registration
// tables of the in-operations, the out-operation map, and the routing of the processor's
// notifications. Registrations and removals made at run time are also written to the sewing
// controller's call log ("Operations.register <class> <id>").
#include "sewing_production/SWC/CSwcOperations.h"

#include "parameters/PARI/CParameterObserverRegistry.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/SWCInOperations.h"
#include "sewing_production/SWC/SWCOutOperations.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace SWC
{

namespace
{
// Puts the common prefix before the line, so "enableMessages true" is entered as
// "Operations.enableMessages true".
void logOperations(const std::string& line)
{
    CSwcCallLog::add("Operations." + line);
}

// One row of an in-operation table. The pointer does not own; the object belongs to
// m_inOperations. An id may stand in several rows, and each row then adds a further observer for
// it.
struct CInRegistration
{
    CInOperation* operation;
    std::vector<int> ids;
};

// One row of the out-operation table. Unlike in the in-operation tables, an id may stand in one
// row only, because addOutOperation asserts that its key is new.
struct COutRegistration
{
    COutOperation* operation;
    std::vector<int> ids;
};
} // namespace

// Builds the in-operation with the controller as first argument and the given arguments after it,
// stores it in m_inOperations and returns a plain pointer for the tables and members. That pointer
// stays valid when the vector grows, since growth moves the unique_ptr and not the object. The
// order of the calls is the order that getInOperations shows.
template <class T, class... Args> T* CSwcOperations::createIn(Args&&... args)
{
    std::unique_ptr<T> operation = std::make_unique<T>(m_controller, std::forward<Args>(args)...);
    T* created = operation.get();
    TCSI_ASSERT(created != nullptr);
    m_inOperations.push_back(std::move(operation));
    return created;
}

// Works like createIn but stores into m_outOperations. The separate vector lets the destructor
// delete the out-operations before the registries and the in-operations.
template <class T, class... Args> T* CSwcOperations::createOut(Args&&... args)
{
    std::unique_ptr<T> operation = std::make_unique<T>(m_controller, std::forward<Args>(args)...);
    T* created = operation.get();
    TCSI_ASSERT(created != nullptr);
    m_outOperations.push_back(std::move(operation));
    return created;
}

// The registries must exist before createInOperations, which registers into them. The controller
// must already be able to answer getFunctionChainSecuring here, because that call is made while
// the in-operations are created.
CSwcOperations::CSwcOperations(ISewingController* controller) : m_controller(controller)
{
    TCSI_ASSERT(controller != nullptr);
    m_changeRequests = std::make_unique<PARI::CParameterObserverRegistry>();
    m_changeNotifications = std::make_unique<PARI::CParameterObserverRegistry>();
    createInOperations();
    createOutOperations();
}

CSwcOperations::~CSwcOperations()
{
    // The vector owns the out-operations; the map cleared next holds plain pointers to the same
    // objects and deletes nothing.
    m_outOperations.clear();
    m_outMap.clear();
    TCSI_ASSERT(m_changeRequests != nullptr && m_changeNotifications != nullptr);
    // The registries go before the in-operations they point to.
    m_changeRequests.reset();
    m_changeNotifications.reset();
    // Members such as m_tieUp and m_functionChain point to objects of this vector, so they end
    // with it.
    m_inOperations.clear();
}

void CSwcOperations::createInOperations()
{
    using namespace PARI;
    // One object of the base class serves every id that needs no special handling. It is
    // registered in both registries, for change requests and for notifications.
    CInOperation* generic = createIn<CInOperation>();
    m_defaultIn = generic;
    auto* scaleXY = createIn<CInOpScaleXY>();
    auto* offsetX = createIn<CInOpOffsetX>();
    createIn<CInOpPatternRewind>();
    createIn<CInOpTemporaryReverseSewingStart>();
    // This operation, the two back-stepping ones and the segment change stand in neither table
    // below. They are kept as members so that callers reach them through the getters;
    // SEW_SEGMENT_CHANGE and SEW_BACK_STEPPING requests go to the generic operation instead.
    m_reverseStop = createIn<CInOpTemporaryReverseSewingStop>();
    m_backSteppingPressed = createIn<CInOpBackSteppingPressed>();
    m_backSteppingReleased = createIn<CInOpBackSteppingReleased>();
    auto* permanentReverse = createIn<CInOpPermanentReverseSewing>();
    m_segmentChange = createIn<CInOpSegmentChange>();
    // The only in-operation made here with an argument besides the controller: it also gets the
    // controller's function chain securing object.
    m_functionChain =
        createIn<CInOpFunctionChainSecuring>(m_controller->getFunctionChainSecuring());
    auto* combinationBreak = createIn<CInOpCombinationTemporaryBreakAtEnd>();
    m_patternBreakAtEnd = createIn<CInOpPatternTemporaryBreakAtEnd>();
    auto* segmentBreak = createIn<CInOpSegmentTemporaryBreakAtEnd>();
    auto* selectPattern = createIn<CInOpSelectPattern>();
    auto* selectSegment = createIn<CInOpSelectSegment>();
    auto* lmsSensor = createIn<CInOpLMSSensor>();
    auto* activateLMS = createIn<CInOpActivateLMS>();
    auto* activateStitchCounter = createIn<CInOpActivateStitchCounter>();
    auto* activateMmCounter = createIn<CInOpActivateMmCounter>();
    auto* activateManual = createIn<CInOpActivateManual>();
    // Kept as a member, like the function chain operation, because the enable and disable methods
    // later register and remove this same object.
    m_singleModeSecuring = createIn<CInOpInsertSecuringStitchesInSingleMode>();
    auto* securingOnTC = createIn<CInOpInsertSecuringStitchesOnThreadCutterStarted>();
    auto* elongation = createIn<CInOpElongation>();
    auto* mirrorHorizontal = createIn<CInOpMirrorHorizontal>();
    auto* taperingLength = createIn<CInOpPatternTaperingLength>();
    auto* cuttingSpaceWidth = createIn<CInOpPatternCuttingSpaceWidth>();
    auto* patternOffset = createIn<CInOpChangePatternOffset>();
    auto* orientation = createIn<CInOpOrientationAngle>();
    auto* tensionCorrection = createIn<CInOpThreadTensionCorrection>();
    auto* presserFoot = createIn<CInOpPresserFootChangeObserver>();

    // Change requests, in registration order: where an id has two observers, the first named
    // here is called first.
    const CInRegistration requests[] = {
        {generic,
         {SEW_MULTI_PATTERN_MOVE, SEW_PATTERN_TAPERING_ANGLE,
          SEW_PATTERN_TAPERING_CENTER_LINE_POSITION}},
        {taperingLength, {SEW_PATTERN_TAPERING_LENGTH}},
        {m_singleModeSecuring, {SEW_INSERT_SECURING_STITCHES}},
        {m_functionChain, {SEW_INSERT_SECURING_STITCHES}},
        {securingOnTC, {TAV_INSERT_SECURING_STITCHES_ON_TC}},
        {generic, {ZLT_INSERT_SECURING_STITCHES, SEW_SKIP_STITCHES_COUNT}},
        {patternOffset,
         {SEW_CHANGE_PATTERN_OFFSET_X, SEW_CHANGE_PATTERN_OFFSET_Y,
          SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}},
        {generic, {SEW_PATTERN_CUTTING_SPACE_LENGTH}},
        {cuttingSpaceWidth, {SEW_PATTERN_CUTTING_SPACE_WIDTH}},
        {generic, {SEW_PATTERN_CUTTING_SPACE_WIDTH, SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT}},
        {lmsSensor, {SEW_LMS_CURRENT_LENGTH}},
        {activateLMS, {SEW_LMS_IS_ACTIVE}},
        {activateStitchCounter, {SEW_STITCH_COUNTER_IS_ACTIVE}},
        {activateMmCounter, {SEW_MM_COUNTER_IS_ACTIVE}},
        {activateManual, {SEW_MANUAL_IS_ACTIVE}},
        {selectPattern, {SEW_ELEMENT_PATTERN_INDEX}},
        {selectSegment, {SEW_ELEMENT_SEGMENT_INDEX}},
        {generic, {SEW_BALANCE_X, SEW_BALANCE_Y, SEW_BALANCE_UPPER_Y}},
        {elongation, {SEW_ELONGATION_FACTOR}},
        {mirrorHorizontal, {SEW_COMBINATION_MIRROR_HORIZONTAL}},
        {generic,
         {SEW_PATTERN_MIRROR_HORIZONTAL, SEW_SEGMENT_MIRROR_HORIZONTAL,
          SEW_COMBINATION_MIRROR_VERTICAL, SEW_PATTERN_MIRROR_VERTICAL,
          SEW_SEGMENT_MIRROR_VERTICAL}},
        {generic,
         {SEW_COMBINATION_REPEAT_COUNT, SEW_PATTERN_REPEAT_COUNT, SEW_SEGMENT_REPEAT_COUNT}},
        {offsetX, {SEW_OFFSET_X}},
        {scaleXY, {SEW_SCALE_X, SEW_SCALE_Y}},
        {permanentReverse, {SEW_PERMANENT_REVERSE_Y}},
        {generic, {SEW_TEMPORARY_REVERSE_Y, SEW_SEGMENT_CHANGE, SEW_BACK_STEPPING}},
        {combinationBreak, {SEW_COMBINATION_TEMPORARY_BREAK_AT_END}},
        {m_patternBreakAtEnd, {SEW_PATTERN_TEMPORARY_BREAK_AT_END}},
        {segmentBreak, {SEW_SEGMENT_TEMPORARY_BREAK_AT_END}},
        {generic, {SEW_MODE_IS_COMBINATION, SEW_THREAD_TENSION}},
        {tensionCorrection, {SEW_THREAD_TENSION_CORRECTION}},
        {presserFoot, {TAV_PRESSER_FOOT_NAME}},
        {generic, {SEW_PRESSER_FOOT_PRESSURE, SEW_UPPER_FEED_Y_FACTOR, SEW_UPPER_FEED_Y_OFFSET}},
        {orientation, {SEW_COMBINATION_ORIENTATION_ANGLE, SEW_PATTERN_ORIENTATION_ANGLE}},
        {generic, {TAV_PRESSER_FOOT_RECOMMENDATION}},
    };
    // Registers row by row, and within a row id by id. Two ids get two observers this way:
    // SEW_INSERT_SECURING_STITCHES goes to the single-mode operation and then to the function
    // chain one, and SEW_PATTERN_CUTTING_SPACE_WIDTH to its own operation and then to the generic
    // one. Moving those rows changes the order of the calls.
    for (const CInRegistration& registration : requests)
        for (int id : registration.ids)
            m_changeRequests->registerObserver(id, registration.operation);

    // These five are registered only for parameter-changed notifications, so a parameter passed to
    // injectChangeRequest or injectRelativeChange does not reach them.
    auto* needleBarRange = createIn<CInOpAllowedNeedleBarRange>();
    auto* upperFeed = createIn<CInOpMachineUpperFeedYFactorChanged>();
    auto* tensionOffset = createIn<CInOpThreadTensionOffsetChanged>();
    m_tieUp = createIn<CInOpInsertTieUpStitches>();
    auto* threadless = createIn<CInOpThreadlessStitching>();

    // Each id of this table has a single observer, so the order of the rows does not decide who is
    // called first. The tie-up operation is registered from the start and stays so until
    // enableTieUpStitches(false).
    const CInRegistration notifications[] = {
        {m_tieUp, {SEW_TIE_UP_STITCHES, TAV_TIE_UP_STITCHES}},
        {needleBarRange, {TAV_ALLOWED_NEEDLE_BAR_RANGE}},
        {generic,
         {TAV_FADE_DISTANCE_TO_STOP, SEW_MIN_STEP_X, SEW_MAX_STEP_X, SEW_X_AXIS_RESOLUTION,
          SEW_MIN_STEP_Y, SEW_MAX_STEP_Y, SEW_Y_AXIS_RESOLUTION}},
        {tensionOffset, {SEW_THREAD_TENSION_OFFSET}},
        {upperFeed, {TAV_UPPER_FEED_Y_FACTOR, TAV_UPPER_FEED_Y_OFFSET}},
        {threadless, {TAV_THREADLESS_STITCHING}},
    };
    for (const CInRegistration& registration : notifications)
        for (int id : registration.ids)
            m_changeNotifications->registerObserver(id, registration.operation);
}

void CSwcOperations::createOutOperations()
{
    using namespace PARI;
    // Created first and deliberately absent from the table: route falls back to it when the map
    // has no entry, while getOutOperation answers null for such an id.
    m_defaultOut = createOut<COutOperation>();
    auto* permanentReverse = createOut<COutOpPermanentReverseY>();
    auto* temporaryReverseNotAllowed = createOut<COutOpTemporaryReverseYIsNotAllowed>();
    auto* repeatCount = createOut<COutOpRepeatCount>();
    auto* repeatRemainder = createOut<COutOpRepeatRemainder>();
    auto* scale = createOut<COutOpScaleXY>();
    auto* speed = createOut<COutOpSewingSpeed>();
    auto* segmentChange = createOut<COutOpSegmentChange>();
    auto* tools = createOut<COutOpSewingToolNotification>();
    auto* tension = createOut<COutOpThreadTension>();
    auto* tieUpStrategy = createOut<COutOpTieUpStrategy>();
    auto* tensionStrategy = createOut<COutOpThreadTensionStrategy>();
    auto* directional = createOut<COutOpThreadTensionStrategyDirectionalSewing>();
    auto* pressure = createOut<COutOpPresserFootPressure>();
    auto* skip = createOut<COutOpSkipStitches>();
    auto* toggleMode = createOut<COutOpToggleSingleCombiMode>();
    // The flag is passed on after the controller. This object, made with false, serves the six ids
    // of its row in the table below.
    auto* snapShot = createOut<COutOpUpdateSnapShot>(false);
    createOut<COutOpUpdateSnapShot>(true);
    auto* restrictedRange = createOut<COutOpRestrictedRangeX>();
    auto* elementIndex = createOut<COutOpElementIndex>();
    // One operation for the length-control mode and the four activation ids, although on the
    // request side each of those four has an in-operation of its own.
    auto* lengthControl = createOut<COutOpLengthControlMode>();
    auto* recordingFinished = createOut<COutOpRecordingFinished>();
    auto* currentLength = createOut<COutOpLMSCurrentLength>();
    auto* cuttingSpace = createOut<COutOpCuttingSpace>();
    auto* mirrorHorizontal = createOut<COutOpMirrorHorizontal>();
    auto* mirrorVertical = createOut<COutOpMirrorVertical>();
    auto* elongation = createOut<COutOpElongation>();
    auto* singleModeSecuring = createOut<COutOpInsertSecuringStitchesInSingleMode>();
    auto* functionChainActive = createOut<COutOpFunctionChainIsActive>();
    auto* zltSecuring = createOut<COutOpInsertZLTSecuringStitches>();
    auto* feedDog = createOut<COutOpPatternNeedsFeedDogInactive>();
    auto* backStepping = createOut<COutOpBackStepping>();
    auto* orientation = createOut<COutOpOrientationAngle>();
    auto* upperFeed = createOut<COutOpUpperFeedY>();
    auto* taperingLength = createOut<COutOpPatternTaperingLength>();
    auto* cuttingSpaceWidth = createOut<COutOpPatternCuttingSpaceWidth>();
    auto* balanceX = createOut<COutOpBalanceX>();
    auto* patternOffset = createOut<COutOpChangePatternOffset>();

    // The rows only fill a map keyed by id, so their order has no effect. Where several ids share
    // a row, the operation tells them apart by the id that the routing methods pass along.
    const COutRegistration table[] = {
        {functionChainActive, {SEW_FUNCTION_CHAIN_IS_ACTIVE}},
        {patternOffset,
         {SEW_CHANGE_PATTERN_OFFSET_X, SEW_CHANGE_PATTERN_OFFSET_Y,
          SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}},
        {orientation, {SEW_COMBINATION_ORIENTATION_ANGLE, SEW_PATTERN_ORIENTATION_ANGLE}},
        {backStepping, {SEW_BACK_STEPPING}},
        {feedDog, {SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE}},
        {singleModeSecuring, {SEW_INSERT_SECURING_STITCHES}},
        {zltSecuring, {ZLT_INSERT_SECURING_STITCHES}},
        {restrictedRange, {SEW_RESTRICTED_RANGE_X}},
        {elongation, {SEW_ELONGATION_FACTOR}},
        {currentLength, {SEW_LMS_CURRENT_LENGTH}},
        {cuttingSpace, {SEW_PATTERN_CUTTING_SPACE_LENGTH}},
        {cuttingSpaceWidth, {SEW_PATTERN_CUTTING_SPACE_WIDTH}},
        {recordingFinished, {SEW_RECORDING_OF_PATTERN_IS_FINISHED}},
        {lengthControl,
         {SEW_LENGTH_CONTROL_MODE, SEW_LMS_IS_ACTIVE, SEW_MM_COUNTER_IS_ACTIVE,
          SEW_STITCH_COUNTER_IS_ACTIVE, SEW_MANUAL_IS_ACTIVE}},
        {elementIndex,
         {SEW_ELEMENT_COMBINATION_INDEX, SEW_ELEMENT_PATTERN_INDEX, SEW_ELEMENT_SEGMENT_INDEX,
          SEW_ELEMENT_ACTION_INDEX}},
        {snapShot,
         {SEW_TEMPORARY_REVERSE_Y, SEW_BALANCE_Y, SEW_BALANCE_UPPER_Y, SEW_OFFSET_X,
          SEW_PATTERN_TAPERING_ANGLE, SEW_PATTERN_TAPERING_CENTER_LINE_POSITION}},
        {temporaryReverseNotAllowed, {SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED}},
        {permanentReverse, {SEW_PERMANENT_REVERSE_Y, SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED}},
        {balanceX, {SEW_BALANCE_X}},
        {repeatCount,
         {SEW_COMBINATION_REPEAT_COUNT, SEW_PATTERN_REPEAT_COUNT, SEW_SEGMENT_REPEAT_COUNT}},
        {repeatRemainder,
         {SEW_COMBINATION_REPEAT_REMAINDER, SEW_PATTERN_REPEAT_REMAINDER,
          SEW_SEGMENT_REPEAT_REMAINDER}},
        {scale, {SEW_SCALE_X, SEW_SCALE_Y}},
        {tension, {SEW_THREAD_TENSION}},
        {tensionStrategy, {SEW_THREAD_TENSION_STRATEGY}},
        {directional, {SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING}},
        {tieUpStrategy, {SEW_PATTERN_TIE_UP_STRATEGY}},
        {pressure, {SEW_PRESSER_FOOT_PRESSURE}},
        {mirrorHorizontal,
         {SEW_COMBINATION_MIRROR_HORIZONTAL, SEW_PATTERN_MIRROR_HORIZONTAL,
          SEW_SEGMENT_MIRROR_HORIZONTAL}},
        {mirrorVertical,
         {SEW_COMBINATION_MIRROR_VERTICAL, SEW_PATTERN_MIRROR_VERTICAL,
          SEW_SEGMENT_MIRROR_VERTICAL}},
        {skip, {SEW_SKIP_STITCHES_COUNT}},
        {speed, {SEW_MAX_SPEED}},
        {segmentChange, {SEW_SEGMENT_CHANGE}},
        {tools,
         {TAV_NEEDLE_RECOMMENDATION, TAV_NEEDLE_ALTERNATIVES, TAV_NEEDLE_ACCESSORIES,
          TAV_PRESSER_FOOT_RECOMMENDATION, TAV_PRESSER_FOOT_ALTERNATIVES,
          TAV_PRESSER_FOOT_ACCESSORIES, TAV_STITCH_PLATE_RECOMMENDATION,
          TAV_STITCH_PLATE_ALTERNATIVES, TAV_STITCH_PLATE_ACCESSORIES}},
        {toggleMode, {SEW_MODE_IS_COMBINATION}},
        {upperFeed, {SEW_UPPER_FEED_Y_FACTOR, SEW_UPPER_FEED_Y_OFFSET}},
        {taperingLength, {SEW_PATTERN_TAPERING_LENGTH}},
    };
    // A new id must be added to exactly one row. If it stands in two, the second addOutOperation
    // finds the key taken and fails its assertion while the registry is being constructed.
    for (const COutRegistration& registration : table)
        for (int id : registration.ids)
            addOutOperation(id, registration.operation);
}

bool CSwcOperations::readConfiguration()
{
    logOperations("readConfiguration");
    return true;
}

// The change requests are switched before the notifications, both when turning on and when turning
// off.
void CSwcOperations::enableMessages(bool on)
{
    logOperations(std::string("enableMessages ") + (on ? "true" : "false"));
    m_changeRequests->enableChangeRequests(on);
    m_changeNotifications->enableChangeNotifications(on);
}

// Goes straight to the request registry without publishing a message. reactivateLengthControl uses
// it to have an activation handled before it rewinds.
void CSwcOperations::injectChangeRequest(const PARI::CParameterPtr& parameter)
{
    TCSI_ASSERT(!parameter.isNull());
    m_changeRequests->dispatchChangeParameter(parameter);
}

// Dispatches as a parameter change, yet through the change-request registry. The operations called
// are therefore those of the request table, not those registered in m_changeNotifications.
void CSwcOperations::injectRelativeChange(const PARI::CParameterPtr& parameter)
{
    TCSI_ASSERT(!parameter.isNull());
    m_changeRequests->dispatchParameterChanged(parameter);
}

// The rewind of the current pattern is the controller's length-control update.
void CSwcOperations::reactivateLengthControl()
{
    logOperations("reactivateLengthControl");
    // The LMS comes first. Both ids are handled independently, so when both links have a value the
    // pattern is rewound twice in one call.
    for (int id : {PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE})
    {
        // Read anew in each round, so the stitch counter's round sees the state left by the LMS
        // round's request and rewind.
        const PARI::CParameterPtr link = getUspProcessor()->getControlLinkParameter(id);
        // Guards the getValue below, whose result is dereferenced. It asks with the same layer and
        // flag, so the answer holds for that very read. Without a value neither the request nor
        // the rewind happens for this id.
        if (!PARI::CParameter::hasValue(link, PARI::TEMP, true))
            continue;
        // Only false leads to a request. With SEW_LMS_IS_ACTIVE at false, a true goes to the
        // CInOpActivateLMS object and the rewind follows; with it at true, only the rewind is
        // done.
        if (!link->getValue(PARI::TEMP, true)->getBool())
            injectChangeRequest(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(true))));
        // Outside the inner condition on purpose of the flow: an already active length control is
        // rewound too, and a reactivated one is rewound after its request.
        m_controller->rewindTo(1);
    }
}

// Adds an observer to the change requests only; the notifications have their own path in
// enableTieUpStitches. The operation is not taken over, so it must outlive its registration.
bool CSwcOperations::registerInOperation(int parameterId, CInOperation* operation)
{
    TCSI_ASSERT(operation != nullptr);
    // Logged before the id is checked, so a call that changes nothing still leaves its line.
    logOperations(std::string("register ") + operation->getName() + " " +
                  std::to_string(parameterId));
    if (parameterId == -1)
        return false;
    // The change is found by comparing the observer counts. SEW_INSERT_SECURING_STITCHES starts
    // with two observers; registering one of them again leaves 2 and answers false, while
    // registering it after a removal goes from 1 to 2 and answers true.
    const int before = m_changeRequests->getObserverCount(parameterId);
    m_changeRequests->registerObserver(parameterId, operation);
    return m_changeRequests->getObserverCount(parameterId) != before;
}

// Takes the operation out of the change requests without deleting it. An operation of this
// registry stays in m_inOperations and can be registered again later.
bool CSwcOperations::removeInOperation(int parameterId, CInOperation* operation)
{
    TCSI_ASSERT(operation != nullptr);
    logOperations(std::string("remove ") + operation->getName() + " " +
                  std::to_string(parameterId));
    if (parameterId == -1)
        return false;
    // Same comparison as for registering: removing one of two observers goes from 2 to 1 and
    // answers true, and a repeated removal stays at 1 and answers false.
    const int before = m_changeRequests->getObserverCount(parameterId);
    m_changeRequests->unregisterObserver(parameterId, operation);
    return m_changeRequests->getObserverCount(parameterId) != before;
}

// The constructor has already registered this operation, so the answer is false unless it was
// disabled before.
bool CSwcOperations::enableFunctionChainSecuring()
{
    return registerInOperation(PARI::SEW_INSERT_SECURING_STITCHES, m_functionChain);
}

// Leaves the single-mode operation registered for the same id; the two are switched independently.
bool CSwcOperations::disableFunctionChainSecuring()
{
    return removeInOperation(PARI::SEW_INSERT_SECURING_STITCHES, m_functionChain);
}

// Only restores the registration. Unlike its counterpart below, it publishes nothing.
bool CSwcOperations::enableSecuringStitchesInSingleMode()
{
    return registerInOperation(PARI::SEW_INSERT_SECURING_STITCHES, m_singleModeSecuring);
}

bool CSwcOperations::disableSecuringStitchesInSingleMode()
{
    // The result is kept because the publication still has to follow. It tells only whether the
    // registration changed, not whether anything was published.
    const bool changed =
        removeInOperation(PARI::SEW_INSERT_SECURING_STITCHES, m_singleModeSecuring);
    // Carries the id without a value. It is published on every call, even when the operation was
    // not registered, and after the removal.
    m_controller->publishParameter(
        PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_INSERT_SECURING_STITCHES)));
    return changed;
}

// Works on the notification registry, so it cannot use registerInOperation and removeInOperation,
// which change the request registry. It gives no answer as to whether a registration changed.
void CSwcOperations::enableTieUpStitches(bool on)
{
    // Writes the same form as registerInOperation and removeInOperation: the action, the
    // operation's name and the id.
    const auto log = [this](const char* what, int id) {
        logOperations(std::string(what) + " " + m_tieUp->getName() + " " + std::to_string(id));
    };
    if (on)
    {
        // The order of the ids is visible in the call log: TAV before SEW when registering, and
        // SEW before TAV when removing.
        for (int id : {PARI::TAV_TIE_UP_STITCHES, PARI::SEW_TIE_UP_STITCHES})
        {
            log("register", id);
            m_changeNotifications->registerObserver(id, m_tieUp);
        }
        return;
    }
    for (int id : {PARI::SEW_TIE_UP_STITCHES, PARI::TAV_TIE_UP_STITCHES})
    {
        log("remove", id);
        m_changeNotifications->unregisterObserver(id, m_tieUp);
    }
}

// The map stores a plain pointer and takes no ownership, so the operation must live as long as its
// entry is used.
void CSwcOperations::addOutOperation(int parameterId, COutOperation* operation)
{
    TCSI_ASSERT(operation != nullptr);
    // emplace does not overwrite: for a key already present the earlier operation stays and second
    // is false, which the assertion then reports.
    const bool entered = m_outMap.emplace(parameterId, operation).second;
    TCSI_ASSERT_TEXT(entered, "out-operation key entered twice");
}

// Uses find because a lookup must not add an entry, as the map's index operator would for an
// unknown id.
COutOperation* CSwcOperations::getOutOperation(int parameterId) const
{
    const auto found = m_outMap.find(parameterId);
    return found != m_outMap.end() ? found->second : nullptr;
}

// Chooses the receiver for all ten notification methods below. SEW_BALANCE_X has a row and goes to
// its COutOpBalanceX object; SEW_MIN_STEP_X has none and goes to the default. The result needs no
// null check after construction, since addOutOperation refuses null and m_defaultOut is set before
// the table is entered.
COutOperation* CSwcOperations::route(int parameterId) const
{
    COutOperation* operation = getOutOperation(parameterId);
    return operation != nullptr ? operation : m_defaultOut;
}

// The id is used for the lookup and also handed on, as in all these methods, because one operation
// may serve several ids.
void CSwcOperations::onCLChangeRange(int parameterId)
{
    route(parameterId)->onCLChangeRange(parameterId);
}

void CSwcOperations::onCLChangeScope(int parameterId)
{
    route(parameterId)->onCLChangeScope(parameterId);
}

// For example, SEW_SCALE_X and SEW_SCALE_Y both reach the one COutOpScaleXY object, which learns
// from the argument which of them changed.
void CSwcOperations::onCLChangeValue(int parameterId)
{
    route(parameterId)->onCLChangeValue(parameterId);
}

void CSwcOperations::onCLEnterScope(int parameterId)
{
    route(parameterId)->onCLEnterScope(parameterId);
}

void CSwcOperations::onCLExitScope(int parameterId)
{
    route(parameterId)->onCLExitScope(parameterId);
}

// State outputs use the same map as control links, so an id has one operation for both. Only the
// method called on it tells the two kinds apart.
void CSwcOperations::onSOChangeRange(int parameterId)
{
    route(parameterId)->onSOChangeRange(parameterId);
}

void CSwcOperations::onSOChangeScope(int parameterId)
{
    route(parameterId)->onSOChangeScope(parameterId);
}

// An id without a row is not dropped: the default operation gets the same call with the same id.
void CSwcOperations::onSOChangeValue(int parameterId)
{
    route(parameterId)->onSOChangeValue(parameterId);
}

void CSwcOperations::onSOEnterScope(int parameterId)
{
    route(parameterId)->onSOEnterScope(parameterId);
}

// Entering and leaving a scope reach the same object as long as the id's map entry is unchanged,
// so an operation can keep state between the two calls.
void CSwcOperations::onSOExitScope(int parameterId)
{
    route(parameterId)->onSOExitScope(parameterId);
}

} // namespace SWC
