/*
 * Drives the upper shaft in sewing through a statechart: a start runs the start script, then the
 * start check, then turns the shaft at the pedal's speed until a stop request or a failed
 * condition leads to a positioning move. A kickback has its own branch, which first looks at where
 * the needle is. The public operations trigger events, and the entry and transition actions send
 * the moves and answer the foot control. A small holder decides which speed limit applies while a
 * fading is in progress; whoever changes the limit assigns it first and then triggers
 * toChangeMaxSpeed.
 */
#include "upper_shaft/USC/CUpperShaftControlSWC.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/oxf/OMState.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USC/USCTraceZone.h"

#include <algorithm>

namespace USC
{

// The returned speed is the limit to apply. After startFading(300), request(900) stores 900 but
// still returns 300; cancelFading(900) then ends the fading and returns 900.
uint32_t CUpperShaftControlSWC::CSpeedLimitHolder::startFading(uint32_t speed)
{
    m_fadingSpeed = speed;
    m_fading = true;
    return speed;
}

// The limit comes from the caller and replaces the stored request, so a value remembered during
// the fading is not read back here.
uint32_t CUpperShaftControlSWC::CSpeedLimitHolder::cancelFading(uint32_t limit)
{
    m_fading = false;
    m_requestedLimit = limit;
    return limit;
}

uint32_t CUpperShaftControlSWC::CSpeedLimitHolder::request(uint32_t limit)
{
    m_requestedLimit = limit;
    return m_fading ? m_fadingSpeed : limit;
}

CUpperShaftControlSWC::CUpperShaftControlSWC(
    OMThread* thread, std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet)
    : OMReactive(thread), CUpperShaftControl(parameterSet)
{
    // The control belongs to a unique_ptr, so the framework must not delete it as well.
    setShouldDelete(false);
    buildStates();
    makeParts(thread);
    loadStartScript();
    loadStopScript();
    loadKickbackScript();
    TCSI_ASSERT_TEXT(startBehavior(), "the sewing upper shaft control did not start");
}

CUpperShaftControlSWC::~CUpperShaftControlSWC()
{
    cancelEvents();
}

void CUpperShaftControlSWC::buildStates()
{
    OMLeafState& init = root().leaf("Init");
    OMLeafState& failed = root().leaf("MSSFailed");
    OMOrState& active = root().orState("active");
    OMOrState& stop = active.orState("stop");
    OMLeafState& stopZero = stop.leaf("stopZero");
    OMLeafState& stopNoZero = stop.leaf("stopNoZero");
    OMOrState& moving = active.orState("moving");
    OMOrState& checkCondition = moving.orState("checkCondition");
    OMLeafState& runScript = checkCondition.leaf("runScript");
    OMLeafState& checkStartConditions = checkCondition.leaf("checkStartConditions");
    OMLeafState& speed = moving.leaf("speed");
    OMLeafState& posSWC = moving.leaf("posSWC");
    OMLeafState& posMSS = moving.leaf("posMSS");
    OMLeafState& posCondFailed = moving.leaf("posCondFailed");
    OMLeafState& waitCond = moving.leaf("waitCond");
    OMLeafState& posCond = moving.leaf("posCond");
    OMOrState& kickback = active.orState("Kickback");
    OMLeafState& waitPos = kickback.leaf("waitPos");
    OMOrState& kbConditions = kickback.orState("kbConditions");
    OMLeafState& kbRunScript = kbConditions.leaf("kbConditions_runScript");
    OMLeafState& checkKickbackConditions = kbConditions.leaf("checkKickbackConditions");
    OMLeafState& runkickback = kickback.leaf("runkickback");
    OMLeafState& waitEnd = kickback.leaf("waitEnd");
    OMLeafState& controlLost = active.leaf("controlLost");

    // No start is possible from here: the foot control must first report a stop, so a pedal
    // already pressed at power-up cannot set the shaft turning.
    init.onEntry([this] { showStartDisabled(); })
        .on<toMSSStop_CUpperShaftControlSWC_Event>(active)
        .on<toMSSAbort_CUpperShaftControlSWC_Event>(failed);

    active.onExit([this] { ignoreRunningConditionSet(); });

    // This entry runs on each way into the group, so the stop script also runs on the first entry
    // to active. Its result is dropped because no state waits for it.
    stop.onEntry([this] {
            showStartEnabled();
            static_cast<void>(runStopScript());
        })
        .on<toMSSStart_CUpperShaftControlSWC_Event>(moving,
                                                    [this] {
                                                        answerFootControl(1);
                                                        ignoreRunningConditionSet();
                                                    })
        .on<toMSSKickback_CUpperShaftControlSWC_Event>(kickback);
    // State 0 is given here and not in stop, so that a transition aimed directly at stopNoZero can
    // answer with another State.
    stopZero.onEntry([this] { answerFootControl(0); });

    // The handlers here serve the inner states that have none of their own. A failed condition
    // goes straight to stop from checkCondition, waitCond and posCond, while speed, posSWC and
    // posMSS catch it and position the needle first. The exit drops the running set whichever way
    // moving is left.
    moving.onEntry([this] { showRunning(); })
        .onExit([this] { ignoreRunningConditionSet(); })
        .on<toUMSResultStop_CUpperShaftControlSWC_Event>(stop)
        .on<toConditionsFailed_CUpperShaftControlSWC_Event>(stop)
        .on<toUMSControlLost_CUpperShaftControlSWC_Event>(controlLost);

    checkCondition.on<toMSSStop_CUpperShaftControlSWC_Event>(stop)
        .on<toStop_CUpperShaftControlSWC_Event>(stop)
        .on<toConditionsOk_CUpperShaftControlSWC_Event>(
            speed, [this] { checkAndAssertRunningConditionSet(); });
    // The default of checkCondition: the start script when it runs, else the check at once.
    runScript
        .onEntry([this, &checkStartConditions] {
            if (!runStartScript())
                transitionTo(checkStartConditions);
        })
        .on<toScriptFailed_CUpperShaftControlSWC_Event>(checkStartConditions)
        .on<toScriptOk_CUpperShaftControlSWC_Event>(checkStartConditions);
    checkStartConditions.onEntry([this] { checkStartConditionSet(); });

    speed
        .onEntry([this, &stop] {
            // A refused run needs no cleaning up here: leaving moving drops the running set, and
            // stop enables the start and answers State 0.
            if (!runAtPedalSpeed(1))
                transitionTo(stop);
        })
        .on<toMSSChange_CUpperShaftControlSWC_Event>([this] { runAtPedalSpeed(1); })
        .on<toChangeMaxSpeed_CUpperShaftControlSWC_Event>([this] { runAtPedalSpeed(0); })
        .on<toMSSStop_CUpperShaftControlSWC_Event>(posMSS)
        .on<toStop_CUpperShaftControlSWC_Event>(posSWC)
        .on<toConditionsFailed_CUpperShaftControlSWC_Event>(posCondFailed);
    // A pedal change has no handler in this state, so the pedal cannot take back a stop that was
    // requested through toStop; in posMSS it can.
    posSWC.onEntry([this] { moveToNeedleStop(false); })
        .on<toConditionsFailed_CUpperShaftControlSWC_Event>(posCondFailed);
    // A pedal change during the positioning returns directly to speed, without script or check.
    // When the positioning ends, the foot control gets State 8 in place of 0, because stopNoZero
    // is entered directly.
    posMSS.onEntry([this] { moveToNeedleStop(true); })
        .on<toMSSChange_CUpperShaftControlSWC_Event>(speed)
        .on<toConditionsFailed_CUpperShaftControlSWC_Event>(posCondFailed)
        .on<toUMSResultStop_CUpperShaftControlSWC_Event>(stopNoZero,
                                                         [this] { answerFootControl(8); });
    // The stop after a failed condition has two moves: to the big window, then, after the soft
    // stop and a wait, slowly to the needle top. The empty action uses up repeated failures, which
    // would otherwise rise to moving and end in stop before the second move.
    posCondFailed.onEntry([this] { moveToBigWindow(); })
        .on<toConditionsFailed_CUpperShaftControlSWC_Event>([] {})
        .on<toUMSResultSoftStop_CUpperShaftControlSWC_Event>(waitCond);
    waitCond.timeout(WAIT_COND_TIMEOUT, WAIT_MS, posCond);
    posCond.onEntry([this] { moveToNeedleTopSlow(); });

    kickback.onEntry([this] { showRunning(); })
        .on<toConditionsFailed_CUpperShaftControlSWC_Event>(stop)
        .on<toUMSResultStop_CUpperShaftControlSWC_Event>([this, &stop] {
            // A kickback the foot control still holds ends only with waitEnd's time.
            if (MSSI::CMsgMSSSet::getLastState() == 6 && MSSI::CMsgMSSSet::getLastValue() == 1)
                return false;
            // Both values must match for the kickback to stay: State 6 with value 1 keeps it,
            // State 6 with value 0 comes here.
            transitionTo(stop);
            return true;
        });
    // The position report chooses the way: with the needle up the kickback move is sent at once,
    // with the needle down the script and the condition check come first. The exit ends the
    // position check on every way out, including a failed condition.
    waitPos.onEntry([this] { startKickbackCheck(); })
        .onExit([this] { stopKickbackCheck(); })
        .on<toKickBackNeedleUp_CUpperShaftControlSWC_Event>(runkickback,
                                                            [this] { moveToKickbackStop(); })
        .on<toKickBackNeedleDown_CUpperShaftControlSWC_Event>(kbConditions);
    kbConditions.on<toConditionsOk_CUpperShaftControlSWC_Event>(runkickback,
                                                                [this] { moveToKickbackStop(); });
    kbRunScript
        .onEntry([this, &checkKickbackConditions] {
            if (!runKickbackScript())
                transitionTo(checkKickbackConditions);
        })
        .on<toScriptFailed_CUpperShaftControlSWC_Event>(checkKickbackConditions)
        .on<toScriptOk_CUpperShaftControlSWC_Event>(checkKickbackConditions);
    checkKickbackConditions.onEntry([this] { checkKickbackConditionSet(); });
    // The move has already been sent by the transition that led here, so this state only sets the
    // LEDs and passes on to waitEnd.
    runkickback.onEntry([this, &waitEnd] {
        showRunning();
        transitionTo(waitEnd);
    });
    waitEnd.timeout(WAIT_END_TIMEOUT, WAIT_MS, [this, &stop] {
        transitionTo(stop, [this] {
            answerFootControl(0);
            showStartEnabled();
        });
    });

    // This state lies outside moving, so the running set has been dropped on the way in. Pedal
    // events and failed conditions have no handler here; only the drive's stop report leads on.
    controlLost.on<toUMSResultStop_CUpperShaftControlSWC_Event>(stop);
}

bool CUpperShaftControlSWC::startBehavior()
{
    return prepareStart(*this) && OMReactive::startBehavior();
}

// rotations is 1 on entering speed and for pedal changes, and 0 when only the speed limit changed.
// When no limit is known, nothing is sent.
bool CUpperShaftControlSWC::runAtPedalSpeed(uint32_t rotations)
{
    if (getMaxSpeed() == NO_SPEED_LIMIT)
    {
        trace(TCSI::eError, "the start is refused: none of SEW_MAX_SPEED, SEW_SPEED_LIMIT, "
                            "TAV_SPEED_LIMIT and TAV_PRESSER_FOOT_SPEED_MAX was published");
        return false;
    }
    runWithFootControl(rotations);
    return true;
}

void CUpperShaftControlSWC::cancelFading()
{
    // The limit is assigned before the event because the event may send the run move again at
    // once. Only speed reacts to it.
    assignSpeedLimit(m_holder.cancelFading(getCallersMaxSpeed()));
    toChangeMaxSpeed();
}

void CUpperShaftControlSWC::resumeSoftStop()
{
    TCSI_FAIL("upper shaft control: resumeSoftStop is not supported in sewing");
}

void CUpperShaftControlSWC::startFading()
{
    assignSpeedLimit(m_holder.startFading(getFadingSpeed()));
    toChangeMaxSpeed();
}

// The window is chosen first, since toStop leads from speed to posSWC, whose entry moves the
// needle at once. During checkCondition the same event just ends the start. Other states do not
// handle it.
void CUpperShaftControlSWC::stopAtNeedleBottom(bool softStop)
{
    TCSI_ASSERT_TEXT(!softStop, "upper shaft control: no soft stop in sewing");
    setNeedleStopWindow(WINDOW_NEEDLE_STOP_BOTTOM);
    toStop();
}

void CUpperShaftControlSWC::stopAtNeedleStopPosition(bool softStop)
{
    TCSI_ASSERT_TEXT(!softStop, "upper shaft control: no soft stop in sewing");
    // Up or down is read when the stop is requested, so a later change of the setting does not
    // alter this choice.
    setNeedleStopWindow(isNeedleStopUp() ? WINDOW_NEEDLE_STOP_TOP : WINDOW_NEEDLE_STOP_BOTTOM);
    toStop();
}

void CUpperShaftControlSWC::stopAtNeedleTop(bool softStop)
{
    TCSI_ASSERT_TEXT(!softStop, "upper shaft control: no soft stop in sewing");
    setNeedleStopWindow(WINDOW_NEEDLE_STOP_TOP);
    toStop();
}

// Only waitPos reacts to these two events, so a report that comes after it has been left changes
// nothing.
void CUpperShaftControlSWC::reportKickbackPosition(bool inWindow)
{
    // Inside "USC_Kickback" the needle is down.
    if (inWindow)
        static_cast<void>(triggerEvent(new toKickBackNeedleDown_CUpperShaftControlSWC_Event()));
    else
        static_cast<void>(triggerEvent(new toKickBackNeedleUp_CUpperShaftControlSWC_Event()));
}

// The smallest number found wins and parameters without one are skipped: 1000, 800, none and 900
// give 800. With no number at all the result stays NO_SPEED_LIMIT, on which runAtPedalSpeed
// refuses the run.
uint32_t CUpperShaftControlSWC::getMaxSpeed() const
{
    uint32_t maximum = NO_SPEED_LIMIT;
    for (int id : {PARI::SEW_MAX_SPEED, PARI::SEW_SPEED_LIMIT, PARI::TAV_SPEED_LIMIT,
                   PARI::TAV_PRESSER_FOOT_SPEED_MAX})
    {
        const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
        if (parameter.isNull() || !parameter->hasNumericValue(PARI::TEMP, true))
            continue;
        maximum = std::min(maximum,
                           static_cast<uint32_t>(parameter->getValue(PARI::TEMP, true)->getLong()));
    }
    return maximum;
}

void CUpperShaftControlSWC::setSpeedLimit(uint32_t limit)
{
    // During a fading the holder only remembers the new limit and returns the fading speed, so
    // this call does not break the fading off.
    assignSpeedLimit(m_holder.request(limit));
    toChangeMaxSpeed();
}

void CUpperShaftControlSWC::reportReady()
{
    answerFootControl(7);
}

// The triggered operations.
#define USC_SWC_TRIGGER(name) USC_TRIGGERED_OPERATION(CUpperShaftControlSWC, name)
// The two needle position events of the kickback are not in this list because
// reportKickbackPosition triggers them itself.
USC_SWC_TRIGGER(toChangeMaxSpeed)
USC_SWC_TRIGGER(toConditionsFailed)
USC_SWC_TRIGGER(toConditionsOk)
USC_SWC_TRIGGER(toDisableStart)
USC_SWC_TRIGGER(toEnableStart)
USC_SWC_TRIGGER(toMSSAbort)
USC_SWC_TRIGGER(toMSSChange)
USC_SWC_TRIGGER(toMSSKickback)
USC_SWC_TRIGGER(toMSSKickbackEnd)
USC_SWC_TRIGGER(toMSSStart)
USC_SWC_TRIGGER(toMSSStop)
USC_SWC_TRIGGER(toMSSStopNozero)
USC_SWC_TRIGGER(toPresserFootIsDown)
USC_SWC_TRIGGER(toPresserFootIsUp)
USC_SWC_TRIGGER(toScriptFailed)
USC_SWC_TRIGGER(toScriptOk)
USC_SWC_TRIGGER(toStartAccept)
USC_SWC_TRIGGER(toStop)
USC_SWC_TRIGGER(toUMSControlLost)
USC_SWC_TRIGGER(toUMSResultSoftStop)
USC_SWC_TRIGGER(toUMSResultStart)
USC_SWC_TRIGGER(toUMSResultStop)
#undef USC_SWC_TRIGGER

} // namespace USC
