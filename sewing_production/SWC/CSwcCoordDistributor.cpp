// The coordinate distributor: its chart, the two windows of a stitch, the stitch updates, the
// needle-bar fitting, the stitch corrections, the choice of command generator with the tie-up
// and securing stitches, and the needle-bar clutch. Sewing controller thread.
#include "sewing_production/SWC/CSwcCoordDistributor.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CIntervalSet.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWC/SWCEvents.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcCommandSupplier.h"
#include "sewing_production/SWC/CSwcCommandSupplierAddOnStitches.h"
#include "sewing_production/SWC/CSwcCommandSupplierTieUpStitches.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/CSwcThreadTensionStrategies.h"
#include "sewing_production/SWC/ISwcTTShifterStrategyDirectionalSewing.h"
#include "sewing_production/SWC/ISwcThreadTensionShifter.h"

#include <atomic>
#include <cmath>
#include <list>
#include <string>

namespace SWC
{

namespace distributor
{

// The effective value (TEMP, else USER, else DEFAULT) when it is a number.
bool numberOf(const PARI::CParameterPtr& parameter, double& value)
{
    // The type check has to come first, because the value is dereferenced below without a null
    // test. On false the caller's variable keeps its content, so callers can preload a default, as
    // the securing stitches do with mode 2 and amount 4.
    if (parameter.isNull() || !parameter->hasNumericValue(PARI::TEMP, true))
        return false;
    value = parameter->getValue(PARI::TEMP, true)->getDouble();
    return true;
}

// The effective value of a flag; a number counts as set when it is not 0.
bool flagOf(const PARI::CParameterPtr& parameter, bool& value)
{
    // On a failing path the caller's variable stays as it was. applyBalance builds on that:
    // without the parameters its selective flag stays false and its balanced flag stays true.
    if (parameter.isNull())
        return false;
    const PARI::CVariant* variant = parameter->getValue(PARI::TEMP, true);
    if (variant == nullptr)
        return false;
    if (variant->isBool())
        value = variant->getBool();
    else if (variant->isNumeric())
        value = variant->getDouble() != 0.0;
    else
        return false;
    return true;
}

bool controlLink(int id, double& value)
{
    return distributor::numberOf(getUspProcessor()->getControlLinkParameter(id), value);
}

bool stateOutputFlag(int id, bool& value)
{
    return distributor::flagOf(getUspProcessor()->getStateOutputParameter(id), value);
}

// The value last published on the parameter-changed channel, when it is a number.
bool lastPublished(int id, double& value)
{
    return distributor::numberOf(PARI::CMsgPARParameterChanged::getLastParameter(id), value);
}

void axisLimits(CSwcLogicalAxis* axis, float& lower, float& upper)
{
    // Without an axis both limits keep what the caller put in them, so the caller must initialise
    // them: the balances preload their default limits, takeNextCommand preloads 0.
    if (axis == nullptr)
        return;
    axis->getMaxNegativeValue(lower);
    axis->getMaxValue(upper);
}

void clamp(float& value, float lower, float upper)
{
    // The lower limit is tested last and therefore wins if the two limits should ever cross.
    if (value > upper)
        value = upper;
    if (value < lower)
        value = lower;
}

bool hasChildren(const USP::AElementPtr& combination)
{
    return !combination.isNull() && combination->getChildCount() > 0;
}

// Test pin 1 is high while a command is being taken, on every way out.
class CTestPin1
{
public:
    explicit CTestPin1(ISewingController* controller) : m_controller(controller)
    {
        m_controller->setTestPin1(true);
    }
    ~CTestPin1() { m_controller->setTestPin1(false); }
    // Not copyable, since a destroyed copy would lower the pin while the original is still in
    // scope.
    CTestPin1(const CTestPin1&) = delete;
    CTestPin1& operator=(const CTestPin1&) = delete;

private:
    ISewingController* m_controller;
};

} // namespace distributor

// ---- construction and the chart ----

CSwcCoordDistributor::CSwcCoordDistributor(ISewingController* controller,
                                           CStitchManager* stitchManager, OMThread* thread)
    : m_controller(controller), m_stitchManager(stitchManager)
{
    TCSI_ASSERT(m_controller != nullptr);
    setThread(thread);
    buildStatechart();

    double lower = -10000.0;
    double upper = 10000.0;
    // After a failed query both limits are set again, so the placeholders do not depend on what
    // the call left in the variables.
    if (!CSWCHelper::getMachineRangeX(lower, upper))
    {
        lower = -10000.0;
        upper = 10000.0;
    }
    // Makes a new command on each call. The pending, current and last commands are edited in place
    // through their pointers, so one placeholder shared by the three would carry a change made
    // through one member into the others.
    auto placeholder = [&] {
        USP::CCommandPtr command =
            USP::CCommand::create(USP::eSewDualLayered, 0.0, 0.0, 0.0, lower, upper, 0.0);
        // A tension below 0 means that the command brings none of its own; takeNextCommand then
        // moves the tension axis without passing a value.
        command->setMyThreadTension(-1.0F);
        return command;
    };
    m_pendingRelCommand = placeholder();
    m_currentCommand = placeholder();
    m_lastCommand = placeholder();

    m_strategies = std::make_unique<CSwcThreadTensionStrategies>(&configuration());
    // The three generators are process-wide singletons. The distributor keeps plain pointers to
    // them and does not own them, which is why the destructor has to take its callback back.
    m_regularSupplier = &CSwcCommandSupplier::getInstance();
    m_addOnSupplier = &CSwcCommandSupplierAddOnStitches::getInstance();
    m_tieUpSupplier = &CSwcCommandSupplierTieUpStitches::getInstance();
    m_regularSupplier->setCallback(this);
    m_addOnSupplier->setCallback(this);
    m_tieUpSupplier->setCallback(this);
    // Puts the regular supplier in charge. takeNextCommand uses m_currentSupplier without a null
    // test, so this must have happened before the first window event is handled.
    selectCommandSupplier(false);
}

CSwcCoordDistributor::~CSwcCoordDistributor()
{
    // The generators outlive the distributor; they must not call back into it.
    for (ISwcCommandGenerator* generator : {static_cast<ISwcCommandGenerator*>(m_regularSupplier),
                                            static_cast<ISwcCommandGenerator*>(m_addOnSupplier),
                                            static_cast<ISwcCommandGenerator*>(m_tieUpSupplier)})
    {
        // The callback is cleared only while it still points here. If another distributor has
        // registered itself in the meantime, clearing it would cut that one off from its
        // generators.
        if (generator != nullptr && generator->getCallback() == this)
            generator->setCallback(nullptr);
    }
}

// Builds one state, sewing, with the leaves active and silent. The window events are bound to
// active, so no stitch is taken or sent for them in silent; starting the combination and updating
// a stitch are bound to sewing itself and are accepted in both leaves.
void CSwcCoordDistributor::buildStatechart()
{
    OMOrState& working = root().orState("working");
    OMOrState& sewing = working.orState("sewing");
    // With history, the transitions from sewing to itself further down return to the leaf that was
    // current. Without it, a stitch update arriving in silent could end up in active while the
    // axis moves are still disabled.
    sewing.setHistory(true);
    OMLeafState& active = sewing.leaf("active");
    OMLeafState& silent = sewing.leaf("silent");

    // The region notification does no work itself but posts the handling event, so the stitch work
    // runs in a later step of the chart, and a repeated notification does not queue it a second
    // time.
    active.on<evSWCNotifyEnterAbsoluteCoordRegion>(
        active, [this] { postSinglePending<evSWCHandleEnterAbsoluteCoordsWindow>(); });
    active.on<evSWCNotifyEnterRelativeCoordRegion>(active, [this] {
        // The needle target is noted before the relative window is handled, because that handling
        // sends the next target. moveNeedlePositionX later gives the noted value to the tension
        // shifter as the start of the move.
        if (CSwcLogicalAxis* npx = CSwcAxisRegistry::getInstance().getNeedlePositionXRole())
            npx->getTargetValue(m_oldNeedleX);
        postSinglePending<evSWCHandleEnterRelativeCoordsWindow>();
    });
    active.on<evSWCHandleEnterAbsoluteCoordsWindow>(active, [this] { handleAbsoluteWindow(); });
    active.on<evSWCHandleEnterRelativeCoordsWindow>(active, [this] { handleRelativeWindow(); });
    active.on<toEnterSilentMode_CSwcCoordDistributor_Event>(silent, [this] { disableAxisMoves(); });
    silent.on<toExitSilentMode_CSwcCoordDistributor_Event>(active, [this] { enableAxisMoves(); });

    sewing.on<toSWCStartCurrentCombination_CSwcCoordDistributor_Event>([this, &sewing] {
        // Returning false leaves the event untaken: while the machine runs, the combination is not
        // started again and the event has no effect here. The update handler below has the same
        // guard; the immediate update does without it.
        if (m_controller->isMachineRunning())
            return false;
        transitionTo(sewing, [this] { startCurrentCombinationAction(); });
        return true;
    });
    sewing.on<toSWCUpdateCurrentStitch_CSwcCoordDistributor_Event>(
        [this, &sewing](toSWCUpdateCurrentStitch_CSwcCoordDistributor_Event& event) {
            if (m_controller->isMachineRunning())
                return false;
            const int id = event.getParameterId();
            transitionTo(sewing, [this, id] { applyCurrentStitchUpdate(id); });
            return true;
        });
    sewing.on<toSwcUpdateCurrentStitchImmediately_CSwcCoordDistributor_Event>(
        [this, &sewing](toSwcUpdateCurrentStitchImmediately_CSwcCoordDistributor_Event& event) {
            const int id = event.getParameterId();
            transitionTo(sewing, [this, id] { applyCurrentStitchUpdate(id); });
            return true;
        });
}

bool CSwcCoordDistributor::startBehavior()
{
    // The base's result is only passed on: the axis registry, the default shifter and the tie-up
    // stitches are set up whether or not the base reports a start.
    const bool started = CObservableReactive::startBehavior();
    CSwcAxisRegistry::getInstance().configure(configuration());
    m_strategies->selectDefaultShifter();
    loadRegularTieUpStitches();
    return started;
}

// A triggered event is made on the heap: inside the chart's own step the framework queues it
// instead of taking it, and a queued event must outlive the caller.
template <uint16_t ID> void CSwcCoordDistributor::trigger(int parameterId)
{
    static_cast<void>(triggerEvent(new TSwcCoordDistributorEvent<ID>(parameterId)));
}

template <class Event> void CSwcCoordDistributor::postSinglePending()
{
    // Counts the living events of this type. While one is still waiting a further one is dropped,
    // so two notifications in quick succession lead to one handling and not to two stitches being
    // taken.
    if (Event::getNrOfInstances() > 0)
        return;
    const bool sent = OMReactive::sendKept(new Event());
    TCSI_ASSERT(sent);
}

CSwcConfiguration& CSwcCoordDistributor::configuration() const
{
    CSwcConfiguration* configuration = m_controller->getConfiguration();
    TCSI_ASSERT(configuration != nullptr);
    return *configuration;
}

ISwcThreadTensionShifter* CSwcCoordDistributor::getShifterStrategy() const
{
    return m_strategies->getShifterStrategy();
}

ISwcTTShifterStrategyDirectionalSewing* CSwcCoordDistributor::getDirectionalStrategy() const
{
    return m_strategies->getDirectionalStrategy();
}

// ---- the virtual operations ----

bool CSwcCoordDistributor::isNeedlePositionAllowed()
{
    // Judges the needle target without changing anything, since adjusting is switched off in the
    // call. Without a needle X axis the position 0 is judged, and without published ranges the
    // answer is false.
    float target = 0.0F;
    if (CSwcLogicalAxis* npx = CSwcAxisRegistry::getInstance().getNeedlePositionXRole())
        npx->getTargetValue(target);
    double value = target;
    bool outside = false;
    return fitToNeedleBarRanges(value, false, outside);
}

void CSwcCoordDistributor::setCombinationMode(bool) {}

void CSwcCoordDistributor::notifyOrientationChanged(const PARI::CParameterPtr& angle)
{
    if (ISwcTTShifterStrategyDirectionalSewing* directional = getDirectionalStrategy())
        directional->notifyOrientationChanged(angle);
}

void CSwcCoordDistributor::notifyScaleChanged(const PARI::CParameterPtr& scale)
{
    ISwcThreadTensionShifter* shifter = getShifterStrategy();
    ISwcTTShifterStrategyDirectionalSewing* directional = getDirectionalStrategy();
    // The scale goes to both strategies or to neither, so a missing one keeps the other from being
    // told as well.
    if (shifter == nullptr || directional == nullptr)
        return;
    static_cast<void>(shifter->notifyScaleChanged(scale));
    static_cast<void>(directional->notifyScaleChanged(scale));
}

void CSwcCoordDistributor::suppressZltStitchLength(bool suppressed)
{
    if (CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getDefaultAxis())
        axis->setSendingSuppressed(suppressed);
}

void CSwcCoordDistributor::enterSilentMode()
{
    trigger<31000>();
}

void CSwcCoordDistributor::exitSilentMode()
{
    trigger<31001>();
}

void CSwcCoordDistributor::receiveEvSWCNotifyEnterAbsoluteCoordsWindow()
{
    postSinglePending<evSWCNotifyEnterAbsoluteCoordRegion>();
}

void CSwcCoordDistributor::receiveEvSWCNotifyEnterRelativeCoordsWindow()
{
    postSinglePending<evSWCNotifyEnterRelativeCoordRegion>();
}

void CSwcCoordDistributor::receiveEvSWCHandleEnterAbsoluteCoordsWindow()
{
    postSinglePending<evSWCHandleEnterAbsoluteCoordsWindow>();
}

void CSwcCoordDistributor::receiveEvSWCHandleEnterRelativeCoordsWindow()
{
    postSinglePending<evSWCHandleEnterRelativeCoordsWindow>();
}

void CSwcCoordDistributor::startCurrentCombination()
{
    trigger<31002>();
}

void CSwcCoordDistributor::updateCurrentStitch(int parameterId)
{
    trigger<31003>(parameterId);
}

void CSwcCoordDistributor::updateCurrentStitchImmediately(int parameterId)
{
    trigger<31004>(parameterId);
}

void CSwcCoordDistributor::selectRegularCommandSupplier()
{
    selectCommandSupplier(false);
}

// ---- the sewing worker ----

void CSwcCoordDistributor::disableAxisMoves()
{
    // The switch is a static member of the axis class and does not belong to the default axis;
    // that axis is only looked up as the condition for touching the switch.
    if (CSwcAxisRegistry::getInstance().getDefaultAxis() != nullptr)
        CSwcLogicalAxis::setMovesEnabled(false);
}

void CSwcCoordDistributor::enableAxisMoves()
{
    if (CSwcAxisRegistry::getInstance().getDefaultAxis() != nullptr)
        CSwcLogicalAxis::setMovesEnabled(true);
}

void CSwcCoordDistributor::updatePresserFootPressure()
{
    if (CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getPresserFootPressureAxis())
        axis->doMove();
}

void CSwcCoordDistributor::updateThreadTension()
{
    double tension = 0.0;
    CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getThreadTensionAxis();
    if (axis == nullptr || !distributor::controlLink(PARI::SEW_THREAD_TENSION, tension))
        return;
    // The setting is stored on the axis before the move without an argument. takeNextCommand uses
    // the same form of doMove for commands without a tension of their own.
    axis->setMyThreadTensionValue(static_cast<float>(tension));
    axis->doMove();
}

void CSwcCoordDistributor::updateUpperFeedY()
{
    if (m_pendingRelCommand.isNull())
        return;
    // Works on a copy of the feed. The pending command keeps its value, so calling this again adds
    // the upper balance once more to the same base and does not pile it up.
    float y = static_cast<float>(m_pendingRelCommand->getMyFFY());
    applyBalanceUpperY(y);
    if (CSwcLogicalAxis* upper = CSwcAxisRegistry::getInstance().getUpperFeedYAxis())
        upper->doMove(y);
}

void CSwcCoordDistributor::setThreadTensionStrategy(const PARI::CParameterPtr& strategy)
{
    m_strategies->setThreadTensionStrategy(strategy);
}

void CSwcCoordDistributor::setThreadTensionStrategyDirectionalSewing(
    const PARI::CParameterPtr& strategy)
{
    m_strategies->setThreadTensionStrategyDirectionalSewing(strategy);
}

bool CSwcCoordDistributor::loadThreadTensionTables()
{
    const bool loaded = m_strategies->loadTables();
    // The clutch setting is taken over even if loading the tables failed; the return value speaks
    // for the tables alone.
    if (CSwcLogicalAxis* clutch = CSwcAxisRegistry::getInstance().getNeedleBarClutchRole())
        clutch->setNeedleBarClutchInvolvedAlways(
            configuration().getSetNeedleBarClutchInvolvedAlways());
    return loaded;
}

// ---- taking a command ----

double CSwcCoordDistributor::orientationAngle() const
{
    double angle = 0.0;
    double value = 0.0;
    if (distributor::controlLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
        angle += value;
    if (distributor::controlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
        angle += value;
    // Brings the sum of the two angles down to at most 360: 270 and 180 give 450 and then 90.
    // Exactly 360 stays 360 and a negative sum stays negative, so callers must compare with both
    // ends of the circle.
    while (angle > 360.0)
        angle -= 360.0;
    return angle;
}

namespace
{

// Shared by the distributors of the process and not owned. Null means that nobody records; a
// recorder must be unset here before it is destroyed.
std::atomic<ITakenCommandRecorder*> s_takenCommandRecorder{nullptr};

} // namespace

void CSwcCoordDistributor::setTakenCommandRecorder(ITakenCommandRecorder* recorder)
{
    s_takenCommandRecorder.store(recorder);
}

USP::CCommandPtr CSwcCoordDistributor::takeNextCommand()
{
    return takeNextCommand(true);
}

// Takes the stitch after m_lastCommand from the current supplier, fits its needle position,
// reports its length and tension, and then writes the balances into the command. If the supplier
// has nothing more, the combination is rewound and the method calls itself once with false, so a
// combination that yields nothing cannot recurse without end.
USP::CCommandPtr CSwcCoordDistributor::takeNextCommand(bool retryAfterRewind)
{
    const distributor::CTestPin1 pin(m_controller);
    // This return and the next leave m_lastCommand untouched, so the sequence continues from the
    // same stitch later. The caller gets null and then sends neither needle position nor feed.
    if (m_zltSecuringStitches)
        return USP::CCommandPtr();
    if (!distributor::hasChildren(getUspProcessor()->getCombination()))
        return USP::CCommandPtr();

    // The outgoing stitch is reported with false before the supplier is asked; the incoming one
    // follows below with true. The outgoing pointer can be null, for example in the retry after a
    // rewind.
    m_controller->onStitchCommand(m_lastCommand, false);
    m_currentCommand = m_currentSupplier->getNextCommand(m_lastCommand);
    const USP::CCommandPtr command = m_currentCommand;
    // The pointer is loaded once, so the null test and the call use the same recorder even if
    // another one is set in between. It sees the command before fitting and balancing change it.
    if (ITakenCommandRecorder* recorder = s_takenCommandRecorder.load();
        recorder != nullptr && !command.isNull())
        recorder->commandTaken(*command);

    float lower = 0.0F;
    float upper = 0.0F;
    distributor::axisLimits(CSwcAxisRegistry::getInstance().getNeedlePositionXRole(), lower, upper);
    if (!command.isNull())
    {
        // The axis limits are applied before the needle-bar ranges. With limits of -4 and 4, a
        // position of 5.2 becomes 4, and that 4 is then judged against the ranges.
        double x = command->getMyAbsX();
        if (lower > x)
            x = lower;
        if (upper < x)
            x = upper;
        bool outside = false;
        // False means that the position is not allowed even after adjusting, or that no usable
        // ranges are published. The controller is told, but the command is still kept and carries
        // the position reached.
        if (!fitToNeedleBarRanges(x, true, outside))
            m_controller->setNeedleBarRangeCondition(false);
        command->setMyAbsX(x);
    }
    // Cleared before the null test, so that after the end of the combination the retry asks the
    // supplier with no previous stitch.
    m_lastCommand = USP::CCommandPtr();

    if (!command.isNull())
    {
        // At an angle of about 0 or 360 the signed Y feed is the stitch length. When the sewing
        // direction is turned, the feed is spread over both axes: an X feed of 3 and a Y feed of 4
        // count as 5. The sum is taken before the balances are added below, so they do not enter
        // the accumulated length.
        const double angle = orientationAngle();
        double length = command->getMyFFY();
        if (angle < -0.001 || (0.01 < angle && angle < 359.99))
            length = std::sqrt(command->getMyFFX() * command->getMyFFX() +
                               command->getMyFFY() * command->getMyFFY());
        m_currentSupplier->addStitchLength(static_cast<float>(length));

        if (CSwcLogicalAxis* tension = CSwcAxisRegistry::getInstance().getThreadTensionAxis())
        {
            if (command->getMyThreadTension() < 0.0F)
                tension->doMove();
            else
                tension->doMove(command->getMyThreadTension());
        }
        const int32_t kind = command->getKind();
        if (kind != USP::eSewDualLayered && kind != USP::eMoveDualLayered)
            TCSI_FAIL("a stitch command of an unexpected kind");
        // Shares the object with m_currentCommand. The two corrections below therefore also show
        // in the command returned to the caller, and resend can rely on m_lastCommand being
        // corrected already.
        m_lastCommand = command;
        m_controller->onStitchCommand(m_lastCommand, true);
        // A move feeds the fabric without a needle penetration. The flag is read by the relative
        // window, which then publishes no penetration, and used up by the next absolute window,
        // which declutches the needle bar.
        m_skipStitch = kind == USP::eMoveDualLayered;
        calcXPosition(m_lastCommand);
        calcYPosition(m_lastCommand);
    }
    else if (retryAfterRewind)
    {
        // The end of the combination: from its start once more.
        m_controller->rewindTo(0);
        static_cast<void>(takeNextCommand(false));
    }
    else
    {
        trace(TCSI::eError, "CSwcCoordDistributor::takeNextCommand: the combination yields no "
                            "command after a rewind to its start; no stitch is sent");
    }

    // Set by cancelTieUpStitches. The insertion waits until a regular command has been taken,
    // because the tie-up supplier is started with m_lastCommand. If no tie-up stitches are loaded
    // the flag stays set and is looked at again on the next take.
    if (m_tieUpRestartPending)
        insertTieUpStitches();
    // Returns the member and not the local pointer: after a rewind the nested call has stored its
    // command there, while the local one is still null.
    return m_currentCommand;
}

void CSwcCoordDistributor::processAbsCoords(const USP::CCommandPtr& command)
{
    if (command.isNull())
        return;
    moveNeedlePositionX(static_cast<float>(command->getMyAbsX()));
    if (CSwcLogicalAxis* npy = CSwcAxisRegistry::getInstance().getNeedlePositionYRole())
        npy->doMove(0.0F);
    notifyThreadConsumption(m_lastCommand, command);
}

void CSwcCoordDistributor::moveNeedlePositionX(float x)
{
    // The shifter hears of the move before the axis gets its new target. The start position was
    // noted on entering the relative region, as the axis already reports a new target once it has
    // been moved.
    if (ISwcThreadTensionShifter* shifter = getShifterStrategy())
        shifter->notifyNewNeedlePosition(m_oldNeedleX, x);
    if (CSwcLogicalAxis* npx = CSwcAxisRegistry::getInstance().getNeedlePositionXRole())
        npx->doMove(x);
}

void CSwcCoordDistributor::processRelCoords(const USP::CCommandPtr& command)
{
    if (command.isNull())
        return;
    if (CSwcLogicalAxis* feedX = CSwcAxisRegistry::getInstance().getFeedXRole())
        feedX->doMove(static_cast<float>(command->getMyFFX()));
    if (CSwcLogicalAxis* feedY = CSwcAxisRegistry::getInstance().getFeedYRole())
        feedY->doMove(static_cast<float>(command->getMyFFY()));
    // The upper feed follows the Y feed, which already contains the Y balance, and gets its own
    // balance on top. This is done on a copy, so the command keeps the value meant for the lower
    // feed.
    float y = static_cast<float>(command->getMyFFY());
    applyBalanceUpperY(y);
    if (CSwcLogicalAxis* upper = CSwcAxisRegistry::getInstance().getUpperFeedYAxis())
        upper->doMove(y);
}

// Sends the feed of the command that the preceding relative window took; its needle position went
// out there already. A stitch is thus spread over two windows, with m_pendingRelCommand carrying
// it from one to the other.
void CSwcCoordDistributor::handleAbsoluteWindow()
{
    if (!m_pendingRelCommand.isNull())
        processRelCoords(m_pendingRelCommand);
    // The flag is used up here, so one skipped stitch declutches the needle bar for one window.
    // The next absolute window engages it again unless another move has been taken by then.
    if (m_skipStitch)
    {
        m_skipStitch = false;
        updateNeedleBarClutch(true);
    }
    else
    {
        updateNeedleBarClutch(false);
    }
    m_controller->setTestPin2(false);
}

// Takes the next command and sends its needle position at once, while the feed stays in
// m_pendingRelCommand until the absolute window. If no command comes, the pending pointer becomes
// null and that window sends no feed either.
void CSwcCoordDistributor::handleRelativeWindow()
{
    m_pendingRelCommand = takeNextCommand();
    if (!m_pendingRelCommand.isNull())
        processAbsCoords(m_pendingRelCommand);
    m_controller->sendSnapshot();
    if (!m_skipStitch)
    {
        float penetration = 0.0F;
        if (CSwcLogicalAxis* npx = CSwcAxisRegistry::getInstance().getNeedlePositionXRole())
            npx->getCurrentPosition(penetration);
        m_controller->publishParameter(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_LAST_NPX_PENETRATION, new PARI::CVariant(penetration))));
    }
    m_controller->setTestPin2(false);
}

// ---- stitch updates ----

void CSwcCoordDistributor::applyCurrentStitchUpdate(int parameterId)
{
    // Region 0 resends the current stitch as one command; otherwise the needle position and the
    // feed may belong to two different commands. Callers without a particular changed parameter
    // pass -1.
    if (m_coordRegion == 0)
        updateScenarioForAbsCoordRegion(parameterId);
    else
        updateScenarioForRelCoordRegion(parameterId);
    updatePresserFootPressure();
}

bool CSwcCoordDistributor::takeUpdatedCommands(int parameterId, USP::CCommandPtr& first,
                                               USP::CCommandPtr& second)
{
    // Without a processed pattern or a current action there is nothing to recalculate. The caller
    // then sees false and sends its last command again.
    if (!getUspProcessor()->isProcessed() || CSWCHelper::getCurrentActionIndex() < 0)
        return false;
    std::list<USP::CCommandPtr> commands;
    const bool immediate = m_coordRegion == 1 && !m_controller->isMachineRunning();
    m_currentSupplier->getUpdatedCommands(commands, immediate, parameterId, m_lastCommand);
    for (const USP::CCommandPtr& command : commands)
        TCSI_ASSERT(!command.isNull());
    // Both scenarios need a pair, the first command for the needle position and the second for
    // what follows. With a shorter list the output pointers are left as they were.
    if (commands.size() < 2)
        return false;
    first = commands.front();
    second = *std::next(commands.begin());
    return true;
}

void CSwcCoordDistributor::updateScenarioForAbsCoordRegion(int parameterId)
{
    USP::CCommandPtr first;
    USP::CCommandPtr second;
    USP::CCommandPtr command;
    const bool updated = takeUpdatedCommands(parameterId, first, second);
    if (updated)
    {
        m_lastCommand = second;
        m_controller->onStitchCommand(m_lastCommand, true);
        command = second;
        // The needle keeps the position of the first command while the feed comes from the second.
        // The change is made in the shared object, so m_lastCommand carries this position too.
        command->setMyAbsX(first->getMyAbsX());
    }
    else
    {
        command = m_lastCommand;
    }
    resend(command, !updated);
}

void CSwcCoordDistributor::updateScenarioForRelCoordRegion(int parameterId)
{
    USP::CCommandPtr first;
    USP::CCommandPtr second;
    USP::CCommandPtr command;
    const bool updated = takeUpdatedCommands(parameterId, first, second);
    if (updated)
    {
        m_lastCommand = second;
        m_controller->onStitchCommand(m_lastCommand, true);
        // The second command waits as the pending one, so its feed goes out with the next absolute
        // window; the first is sent right away. Without an update the pending command is not
        // replaced.
        m_pendingRelCommand = second;
        command = first;
    }
    else
    {
        command = m_lastCommand;
    }
    resend(command, !updated);
}

// A command sent again without an update already carries its corrections from when it was
// taken: correcting it twice would add the balance twice and hand the length correction over
// again.
void CSwcCoordDistributor::resend(USP::CCommandPtr& command, bool corrected)
{
    if (command.isNull())
        return;
    fitCommandToNeedleBarRanges(command, true);
    // Without a current pattern only the needle position has been fitted by now; nothing is
    // balanced and no axis moves.
    if (CSWCHelper::getCurrentPatternIndex() < 0)
        return;
    if (!corrected)
    {
        calcXPosition(command);
        calcYPosition(command);
    }
    processAbsCoords(command);
    processRelCoords(command);
}

void CSwcCoordDistributor::startCurrentCombinationAction()
{
    if (!distributor::hasChildren(getUspProcessor()->getCombination()))
        return;
    // The seam starts afresh where the walk was placed: in regular sewing what precedes it in the
    // pattern becomes the history (the walk's earlier take of the same stitch would stand in it
    // twice), and the walk takes the seam's stitch again. Tie-up or securing stitches waiting to
    // be sewn hand the seam back to that stitch, and none of them is used up here.
    if (m_regularSupplier->getMode() == CSwcCommandSupplier::eRegularSewing)
        m_regularSupplier->refillHistory();
    // takeNextCommand asks whichever supplier is current, so the regular one stands in for this
    // single take and the previous one is put back afterwards.
    ISwcCommandGenerator* inserted = m_currentSupplier;
    m_currentSupplier = m_regularSupplier;
    static_cast<void>(takeNextCommand());
    m_currentSupplier = inserted;
    // An inserted sequence is started again with the stitch just taken, so that it does not hold
    // on to the one from before the restart.
    if (m_currentSupplier != m_regularSupplier)
        m_currentSupplier->start(m_lastCommand);
    if (m_coordRegion == 0)
        updateScenarioForAbsCoordRegion(-1);
    else
        updateScenarioForRelCoordRegion(-1);
}

// ---- traversing ranges ----

void CSwcCoordDistributor::setMaxTraversingRanges(float npxStroke, float npxLower, float npxUpper,
                                                  float npyStroke, float npyLower, float npyUpper,
                                                  float ffxStroke, float ffxLower, float ffxUpper,
                                                  float ffyStroke, float ffyLower, float ffyUpper,
                                                  bool force)
{
    CSwcAxisRegistry& axes = CSwcAxisRegistry::getInstance();
    if (CSwcLogicalAxis* npx = axes.getNeedlePositionXRole())
        npx->setMaxTraversingRange(npxLower, npxUpper, npxStroke, force);
    if (CSwcLogicalAxis* npy = axes.getNeedlePositionYRole())
        npy->setMaxTraversingRange(npyLower, npyUpper, npyStroke, force);
    if (CSwcLogicalAxis* feedX = axes.getFeedXRole())
    {
        const double angle = orientationAngle();
        double balance = 0.0;
        // Any of three reasons opens the X feed to its full axis limits: a turned direction, a
        // pattern with sideways motion, or an X balance other than 0. The X range and the force
        // flag passed in are not used in that case.
        if ((0.01 < angle && angle < 359.99) || getUspProcessor()->hasSidewayMotion() ||
            (distributor::controlLink(PARI::SEW_BALANCE_X, balance) && balance != 0.0))
            setSidewayMotion(true);
        else
            feedX->setMaxTraversingRange(ffxLower, ffxUpper, ffxStroke, force);
    }
    if (CSwcLogicalAxis* feedY = axes.getFeedYRole())
        feedY->setMaxTraversingRange(ffyLower, ffyUpper, ffyStroke, force);
    if (CSwcLogicalAxis* upper = axes.getUpperFeedYAxis())
    {
        // The upper feed gets the Y range widened by its own balance. With limits of -4 and 4 and
        // a balance of 0.2 the range becomes -4.2 to 4.2, as the balance acts away from zero. The
        // stroke is passed on unchanged.
        float lower = ffyLower;
        float higher = ffyUpper;
        applyBalanceUpperY(lower);
        applyBalanceUpperY(higher);
        upper->setMaxTraversingRange(lower, higher, ffyStroke, force);
    }
}

void CSwcCoordDistributor::setSidewayMotion(bool on)
{
    CSwcLogicalAxis* feedX = CSwcAxisRegistry::getInstance().getFeedXRole();
    if (feedX == nullptr)
        return;
    if (on)
    {
        float lower = 0.0F;
        float upper = 0.0F;
        distributor::axisLimits(feedX, lower, upper);
        // The stroke is half the span: limits of -1.5 and 1.5 give 1.5. Switching sideways motion
        // off sets range and stroke to 0, which leaves the X feed no travel.
        feedX->setMaxTraversingRange(lower, upper, (upper - lower) / 2.0F, false);
    }
    else
    {
        feedX->setMaxTraversingRange(0.0F, 0.0F, 0.0F, false);
    }
}

// ---- needle-bar ranges ----

bool CSwcCoordDistributor::fitToNeedleBarRanges(double& value, bool adjust, bool& wasOutside)
{
    // Returns whether the position is allowed in the end; wasOutside tells whether it was outside
    // before adjusting. It is written only once the ranges have been accepted, so callers must
    // initialise it. Missing or empty ranges allow no position at all.
    const PARI::CParameterPtr parameter =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE);
    const PARI::CVariant* ranges =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    if (ranges == nullptr || !ranges->isDoubleList() || ranges->getDoubleList().empty())
        return false;
    const std::vector<double>& list = ranges->getDoubleList();
    if (!CIntervalSet::isValidRangeList(list))
    {
        // Read as pairs it would allow positions the tools do not: judged as no ranges.
        trace(TCSI::eError,
              "CSwcCoordDistributor: TAV_ALLOWED_NEEDLE_BAR_RANGE with " +
                  std::to_string(list.size()) +
                  " values is not an ascending list of pairs; no needle position is allowed");
        return false;
    }
    // The list is read as pairs of lower and upper bound: with -3, -1, 1, 3 a position of 2 is
    // inside and 0 lies in the gap between the two ranges.
    CIntervalSet set;
    set.build(list);
    wasOutside = !set.contains(value);
    if (!wasOutside)
        return true;
    if (!adjust)
        return false;
    // The mover's own result is dropped, and the set is asked again with the new value. The answer
    // thus depends on where the position really ended up within the configured tolerance.
    static_cast<void>(set.moveIntoRange(
        value, static_cast<double>(configuration().getRestrictedRangeXTolerance())));
    return set.contains(value);
}

void CSwcCoordDistributor::fitCommandToNeedleBarRanges(USP::CCommandPtr& command, bool adjust)
{
    if (command.isNull())
        return;
    double x = command->getMyAbsX();
    bool outside = false;
    // The verdict is dropped, and the position is written back even if it is still outside. Unlike
    // takeNextCommand, this does not report the needle-bar range condition to the controller.
    static_cast<void>(fitToNeedleBarRanges(x, adjust, outside));
    command->setMyAbsX(x);
}

// ---- stitch corrections ----

namespace distributor
{

// What differs between the X and the Y balance, so that one function can serve both. defaultLimit
// applies in both directions and counts only while there is no axis to ask. The initialisers below
// list the members by position, so a swapped pair of ids would still compile.
struct SBalance
{
    int balanceId;
    int segmentFlagId;
    int actionFlagId;
    float resolution;
    CSwcLogicalAxis* axis;
    float defaultLimit;
};

void applyBalance(float& value, const SBalance& balance)
{
    // For pattern type 44 the feed is left exactly as it is: no balance is added and the limits
    // are not applied either.
    double patternType = 0.0;
    if (distributor::numberOf(getUspProcessor()->getStateOutputParameter(PARI::SEW_PATTERN_TYPE),
                              patternType) &&
        patternType == 44.0)
        return;
    float lower = -balance.defaultLimit;
    float upper = balance.defaultLimit;
    distributor::axisLimits(balance.axis, lower, upper);
    // Without the segment flag the balance applies to the whole segment. With it the current
    // action decides by its own flag, and an action without that flag is balanced.
    bool selective = false;
    static_cast<void>(distributor::stateOutputFlag(balance.segmentFlagId, selective));
    bool balanced = true;
    if (selective)
        static_cast<void>(distributor::stateOutputFlag(balance.actionFlagId, balanced));
    double setting = 0.0;
    // Returning here also skips the clamp, so a feed that is not balanced stays as the pattern
    // gave it, even beyond the limits.
    if (!balanced || !distributor::controlLink(balance.balanceId, setting))
        return;
    // Adds the balance with its sign, whatever the sewing direction. With a setting of 1.5 and a
    // resolution of 0.001 the amount is 0.15: a feed of 2.5 becomes 2.65 and one of -2.5 becomes
    // -2.35.
    value = static_cast<float>(value + setting * 100.0 * balance.resolution);
    distributor::clamp(value, lower, upper);
}

} // namespace distributor

void CSwcCoordDistributor::applyBalanceX(float& feedX)
{
    distributor::applyBalance(
        feedX, {PARI::SEW_BALANCE_X, PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X,
                PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, configuration().getBalanceXResolution(),
                CSwcAxisRegistry::getInstance().getFeedXRole(), 1.08F});
}

void CSwcCoordDistributor::applyBalanceY(float& feedY)
{
    distributor::applyBalance(
        feedY, {PARI::SEW_BALANCE_Y, PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y,
                PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, configuration().getBalanceYResolution(),
                CSwcAxisRegistry::getInstance().getFeedYRole(), 5.0F});
}

// Differs from the shared balance in three ways: there is no pattern type or selective flag to
// exempt a stitch, the amount acts away from zero, and the clamp also runs when no balance is set.
void CSwcCoordDistributor::applyBalanceUpperY(float& feedY)
{
    float lower = -5.0F;
    float upper = 5.0F;
    distributor::axisLimits(CSwcAxisRegistry::getInstance().getUpperFeedYAxis(), lower, upper);
    double setting = 0.0;
    double delta = 0.0;
    if (distributor::controlLink(PARI::SEW_BALANCE_UPPER_Y, setting))
        delta = setting * 100.0 * configuration().getBalanceYResolution();
    // With an amount of 0.15, a feed of 2.5 becomes 2.65 and one of -2.5 becomes -2.65, so
    // stitches grow in both directions. A feed of exactly 0 counts as forward and becomes 0.15.
    feedY = static_cast<float>(feedY < 0.0F ? feedY - delta : feedY + delta);
    distributor::clamp(feedY, lower, upper);
}

void CSwcCoordDistributor::calcXPosition(USP::CCommandPtr& command)
{
    if (command.isNull())
        return;
    float x = static_cast<float>(command->getMyFFX());
    applyBalanceX(x);
    // The balanced feed replaces the original in the command, so it cannot be told afterwards
    // whether a command is corrected; resend therefore has to be told by its caller.
    command->setMyFFX(x);
}

void CSwcCoordDistributor::calcYPosition(USP::CCommandPtr& command)
{
    if (command.isNull())
        return;
    float y = static_cast<float>(command->getMyFFY());
    applyBalanceY(y);
    command->setMyFFY(y);
    USP::IProcessor* processor = getUspProcessor();
    const PARI::CParameterPtr correction =
        processor->getControlLinkParameter(PARI::SEW_LMS_CORRECTION);
    // The correction is handed over only if the pattern has both the current length and the
    // correction parameter. The Y feed is already corrected at this point.
    if (processor->getControlLinkParameter(PARI::SEW_LMS_CURRENT_LENGTH).isNull() ||
        correction.isNull())
        return;
    // A clone is filled, so the parameter obtained from the processor is not changed behind its
    // back; the new value reaches it through setControlLinkValue on the TEMP layer.
    PARI::CParameterPtr copy(PARI::CParameter::clone(correction.get()));
    copy->setTempFloat(y);
    static_cast<void>(processor->setControlLinkValue(copy, true, true, false, PARI::TEMP));
}

void CSwcCoordDistributor::notifyThreadConsumption(const USP::CCommandPtr& last,
                                                   const USP::CCommandPtr& command)
{
    if (last.isNull() || command.isNull())
        return;
    // The needle's own sideways step adds to the X feed. A relative step of 1 with an X feed of 2
    // gives 3, and with a Y feed of 4 the thread path is 5.
    const double x = command->getMyRelX() + last->getMyFFX();
    const double y = last->getMyFFY();
    const double consumption = std::sqrt(x * x + y * y);
    if (ISwcThreadTensionShifter* shifter = getShifterStrategy())
        shifter->notifyNewThreadConsumption(static_cast<float>(consumption));
}

// ---- command generators ----

void CSwcCoordDistributor::publishInsertSecuringStitches(bool on)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_INSERT_SECURING_STITCHES_ON_TC, new PARI::CVariant(on))));
}

// Returns to the regular supplier in either case. With keepCurrent the present one is remembered
// for restoreSavedSupplier; otherwise the remembered one is forgotten and the securing stitches
// are published as off.
void CSwcCoordDistributor::selectCommandSupplier(bool keepCurrent)
{
    if (m_currentSupplier != nullptr && keepCurrent)
    {
        m_savedSupplier = m_currentSupplier;
    }
    else
    {
        publishInsertSecuringStitches(false);
        m_savedSupplier = nullptr;
    }
    m_currentSupplier = m_regularSupplier;
}

void CSwcCoordDistributor::restoreSavedSupplier()
{
    // Nothing is saved, or the saved supplier is in charge already; starting it again would reset
    // its starting stitch in the middle of the sequence.
    if (m_savedSupplier == nullptr || m_savedSupplier == m_currentSupplier)
        return;
    m_currentSupplier = m_savedSupplier;
    startCurrentSupplier();
}

void CSwcCoordDistributor::startCurrentSupplier()
{
    // The generator first learns which stitch it takes over from; only then is the stitch updated,
    // because the update asks this generator for its commands.
    m_currentSupplier->start(m_lastCommand);
    applyCurrentStitchUpdate(-1);
}

void CSwcCoordDistributor::selectTieUpSupplier()
{
    m_currentSupplier = m_tieUpSupplier;
    startCurrentSupplier();
}

void CSwcCoordDistributor::selectAddOnSupplier()
{
    m_currentSupplier = m_addOnSupplier;
    startCurrentSupplier();
}

void CSwcCoordDistributor::resetRegularSupplier()
{
    m_regularSupplier->restart();
    m_regularSupplier->setHistoryCapacity(configuration().getBackSteppingHistorySize());
}

void CSwcCoordDistributor::restartRegularSupplier()
{
    m_regularSupplier->restart();
}

void CSwcCoordDistributor::loadTieUpStitches(const USP::AElementPtr& element)
{
    std::list<USP::CCommandPtr> commands;
    // Without an element the list stays empty. Setting it replaces the earlier stitches, and
    // insertTieUpStitches then finds no commands and does nothing.
    if (!element.isNull())
        static_cast<void>(getUspProcessor()->compileToDualLayeredCommands(element, commands));
    m_tieUpSupplier->setCommands(commands);
}

void CSwcCoordDistributor::loadRegularTieUpStitches()
{
    USP::AElementPtr element;
    if (m_stitchManager != nullptr)
        m_stitchManager->getTieUpRegular(element);
    loadTieUpStitches(element);
}

void CSwcCoordDistributor::setTieUpStrategy(const PARI::CParameterPtr& strategy)
{
    double value = 0.0;
    // A missing or non-numeric strategy counts like strategy 1, the regular tie-up stitches.
    if (!distributor::numberOf(strategy, value))
    {
        loadRegularTieUpStitches();
        return;
    }
    USP::AElementPtr element;
    // Fractions are cut off, so 2.9 selects case 2. Case 0 leaves the element null, which empties
    // the list and so turns tie-up stitches off. An unknown number returns early and keeps the
    // stitches loaded before.
    switch (static_cast<int32_t>(value))
    {
    case 0:
        break;
    case 1:
        loadRegularTieUpStitches();
        return;
    case 2:
        if (m_stitchManager != nullptr)
            m_stitchManager->getTieUpStepStitch(element);
        break;
    case 3:
        if (m_stitchManager != nullptr)
            m_stitchManager->getTieUpDecorativeStitch(element);
        break;
    case 4:
        if (m_stitchManager != nullptr)
            m_stitchManager->getTieUpButtonhole(element);
        break;
    default:
        return;
    }
    loadTieUpStitches(element);
}

void CSwcCoordDistributor::insertTieUpStitches(int32_t)
{
    // A running sequence is not begun again from its first stitch, and an empty one is never put
    // in charge. A pending restart request survives this return.
    if (m_tieUpSupplier->isActive() || !m_tieUpSupplier->hasCommands())
        return;
    // The request counts as served from here on; left set, it would make takeNextCommand try the
    // insertion again with later commands.
    m_tieUpRestartPending = false;
    m_tieUpSupplier->restart();
    m_tieUpSupplier->setActive(true);
    selectTieUpSupplier();
}

void CSwcCoordDistributor::cancelTieUpStitches()
{
    // Only a sequence in charge can be cancelled, so calling this during regular sewing neither
    // moves the feed axes nor requests a restart.
    if (m_currentSupplier != m_tieUpSupplier)
        return;
    // Cancelling postpones the tie-up: the next command taken from the regular supplier brings it
    // back from its beginning.
    m_tieUpRestartPending = true;
    m_tieUpSupplier->restart();
    m_tieUpSupplier->setActive(false);
    if (CSwcLogicalAxis* feedX = CSwcAxisRegistry::getInstance().getFeedXRole())
        feedX->doMove(m_tieUpSupplier->getFirstAxisValue());
    if (CSwcLogicalAxis* feedY = CSwcAxisRegistry::getInstance().getFeedYRole())
        feedY->doMove(m_tieUpSupplier->getSecondAxisValue());
    selectCommandSupplier(false);
}

void CSwcCoordDistributor::checkTieUpStitchesRequest()
{
    double value = 0.0;
    // A published request takes precedence, and the operator's switch is then not looked at. The
    // value is sent out again as a whole number: 2.7 is published as 2.
    if (distributor::lastPublished(PARI::SEW_TIE_UP_STITCHES, value) && value > 0.0)
    {
        insertTieUpStitches();
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
            PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_TIE_UP_STITCHES, new PARI::CVariant(static_cast<int32_t>(value)))));
        return;
    }
    // The operator's tie-up switch (the setup screen's sewing settings): while it is on, the
    // seam that sewing begins with is tied up.
    bool enabled = false;
    // Here too insertTieUpStitches decides in the end: with no stitches loaded, or with a sequence
    // already active, the switch has no effect.
    if (distributor::flagOf(
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_TIE_UP_STITCHES_ENABLED),
            enabled) &&
        enabled)
        insertTieUpStitches();
}

void CSwcCoordDistributor::insertSecuringStitchesOnThreadCutter()
{
    double mode = 2.0;
    // Mode 2 and amount 4 stay in force as long as nothing numeric has been published for them.
    static_cast<void>(distributor::lastPublished(PARI::SEW_SECURING_STITCH_MODE_ON_TC, mode));
    double amount = 4.0;
    USP::AElementPtr element;
    int amountId = -1;
    if (static_cast<int32_t>(mode) == 2)
    {
        if (m_stitchManager != nullptr)
            m_stitchManager->getSecuringOnPositionStyle(element);
        amountId = PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC;
    }
    else if (static_cast<int32_t>(mode) == 1)
    {
        if (m_stitchManager != nullptr)
            m_stitchManager->getSecuringInLineStyle(element);
        amountId = PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC;
    }
    // A mode other than 1 or 2, or a missing stitch manager, leaves the element null. The commands
    // loaded before are then kept, and it is those that are started below.
    if (!element.isNull())
    {
        static_cast<void>(distributor::lastPublished(amountId, amount));
        // The repeat count sits on the first segment of the first pattern, and each level is
        // checked for children before it is entered. Without such a segment the element is
        // compiled with the counts it has.
        USP::AElement* pattern = element->getChildCount() > 0 ? element->getChild(0) : nullptr;
        USP::AElement* segment =
            pattern != nullptr && pattern->getChildCount() > 0 ? pattern->getChild(0) : nullptr;
        if (segment != nullptr)
        {
            PARI::CParameterHandle repeat;
            segment->getOwnProperty(repeat, PARI::SEW_SEGMENT_REPEAT_COUNT);
            // Only a repeat count that already has a value is overwritten. It must be set before
            // compiling, since the commands are made from the element: an amount of 4 asks for
            // four repeats of the segment.
            if (PARI::CParameter::hasValue(repeat, PARI::TEMP, true))
                repeat->setTempLong(static_cast<int32_t>(amount));
        }
        std::list<USP::CCommandPtr> commands;
        static_cast<void>(getUspProcessor()->compileToDualLayeredCommands(element, commands));
        // Handing over the list calls onSequenceFinished straight away, which selects the regular
        // supplier and publishes the securing stitches as off. Switching to the add-on supplier
        // and publishing them as on must therefore come afterwards.
        m_addOnSupplier->setCommands(commands);
    }
    if (!m_addOnSupplier->isActive())
    {
        m_addOnSupplier->restart();
        m_addOnSupplier->setActive(true);
        selectAddOnSupplier();
        publishInsertSecuringStitches(true);
    }
}

// ---- the generators' callback ----

void CSwcCoordDistributor::onSequenceFinished()
{
    // Reached both at the end of an inserted sequence and when the add-on supplier gets a new
    // list. The tie-up request is set to 0 before the regular supplier takes over again.
    static_cast<void>(sendLong(PARI::TAV_TIE_UP_STITCHES, 0));
    selectCommandSupplier(false);
}

void CSwcCoordDistributor::onBackSteppingStarted()
{
    CSwcLogicalAxis* clutch = CSwcAxisRegistry::getInstance().getNeedleBarClutchRole();
    // The declutch is needed on the way back only if the history contains moves without a
    // penetration; otherwise the clutch is left as it is.
    if (clutch != nullptr && m_regularSupplier->hasDualLayeredMoves())
        static_cast<void>(clutch->enableDeclutch());
}

void CSwcCoordDistributor::onRegularSewingResumed()
{
    CSwcLogicalAxis* clutch = CSwcAxisRegistry::getInstance().getNeedleBarClutchRole();
    if (clutch == nullptr)
        return;
    // Undoes what back-stepping may have enabled: the clutch returns to the state last requested
    // through setNeedleBarClutchInvolved.
    if (m_needleBarClutchInvolved)
        static_cast<void>(clutch->enableDeclutch());
    else
        static_cast<void>(clutch->disableDeclutch());
}

// ---- needle-bar clutch ----

void CSwcCoordDistributor::setNeedleBarClutchInvolved(bool involved)
{
    if (involved == m_needleBarClutchInvolved)
        return;
    // Remembered even when there is no clutch axis, as onRegularSewingResumed later decides by
    // this flag.
    m_needleBarClutchInvolved = involved;
    CSwcLogicalAxis* clutch = CSwcAxisRegistry::getInstance().getNeedleBarClutchRole();
    if (clutch == nullptr)
        return;
    // Switching off is held back while the history still contains moves, because back-stepping
    // over them needs the declutch.
    if (involved)
        static_cast<void>(clutch->enableDeclutch());
    else if (!m_regularSupplier->hasDualLayeredMoves())
        static_cast<void>(clutch->disableDeclutch());
}

void CSwcCoordDistributor::updateNeedleBarClutch(bool declutch)
{
    CSwcLogicalAxis* clutch = CSwcAxisRegistry::getInstance().getNeedleBarClutchRole();
    if (clutch == nullptr)
        return;
    // Moves in the history count as well as those of the pattern. The result goes to the axis and
    // leaves m_needleBarClutchInvolved alone; it is set before the move so that the axis has it
    // when the move is made.
    const bool involved = getUspProcessor()->hasOrientationOrSkipStitches() ||
                          m_regularSupplier->hasDualLayeredMoves();
    clutch->setMyIsNeedleBarClutchInvolved(involved);
    clutch->doMove(declutch);
}

void CSwcCoordDistributor::saveNeedleBarClutch()
{
    CSwcLogicalAxis* clutch = CSwcAxisRegistry::getInstance().getNeedleBarClutchRole();
    if (clutch == nullptr)
        return;
    // The state is read and stored before the needle bar is engaged below; read afterwards, it
    // would no longer show a declutched needle bar.
    bool declutched = false;
    clutch->getNeedleBarDeclutched(declutched);
    clutch->setMyNeedleBarClutchHasToBeEnabled(clutch->getMyIsNeedleBarClutchInvolved());
    // Despite its name this flag holds the declutched state: true means that
    // restoreNeedleBarClutch has to declutch again, as it passes the flag to doMove unchanged.
    clutch->setMyNeedleBarClutchHasToBeEngaged(declutched);
    clutch->doMove(false);
    static_cast<void>(clutch->disableDeclutch());
}

void CSwcCoordDistributor::restoreNeedleBarClutch()
{
    CSwcLogicalAxis* clutch = CSwcAxisRegistry::getInstance().getNeedleBarClutchRole();
    if (clutch == nullptr)
        return;
    // Declutching is enabled or disabled first and the saved position is driven last, the reverse
    // of the order used when saving.
    if (clutch->getMyNeedleBarClutchHasToBeEnabled())
        static_cast<void>(clutch->enableDeclutch());
    else
        static_cast<void>(clutch->disableDeclutch());
    clutch->doMove(clutch->getMyNeedleBarClutchHasToBeEngaged());
}

} // namespace SWC
