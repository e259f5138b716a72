/*
 * Drives the upper shaft in embroidery through a statechart whose entry and transition actions
 * send the moves, answer the foot control and set the LEDs. The constructor wires the states,
 * makes the parts, loads the start and resume scripts and then starts the chart. From then on the
 * public operations mostly just trigger an event, and the current state decides what it means. The
 * needle stop window and the commanded speed are shared between the moves, so a value set for one
 * move is still in force for a later one. An event that an inner state does not handle rises to
 * the states around it.
 */
#include "upper_shaft/USC/CUpperShaftControlEMC.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/oxf/OMState.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USC/USCTraceZone.h"

#include <algorithm>

namespace USC
{

// The states must be wired before startBehavior, which enters the chart and runs its first
// actions. parameterSet is a reference to the caller's pointer, so the set can outlive this
// control.
CUpperShaftControlEMC::CUpperShaftControlEMC(
    OMThread* thread, std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet)
    : OMReactive(thread), CUpperShaftControl(parameterSet)
{
    // The framework must not delete this object when its statechart ends: its owner holds it in a
    // unique_ptr and would delete it a second time.
    setShouldDelete(false);
    buildStates();
    makeParts(thread);
    loadStartScript();
    loadResumeScript();
    TCSI_ASSERT_TEXT(startBehavior(), "the embroidery upper shaft control did not start");
}

CUpperShaftControlEMC::~CUpperShaftControlEMC()
{
    // Events still queued for this object must go while it is whole, before the base classes are
    // torn down.
    cancelEvents();
}

void CUpperShaftControlEMC::buildStates()
{
    // The actions below run long after this function returns. Capturing one of these local
    // references by reference binds to the state itself, so the captures stay valid as long as the
    // chart holds its states.
    OMLeafState& init = root().leaf("init");
    OMLeafState& failed = root().leaf("MSSFailed");
    OMOrState& active = root().orState("active");
    OMLeafState& stop = active.leaf("stop");
    OMOrState& moving = active.orState("moving");
    OMOrState& waitCondition = moving.orState("waitCondition");
    OMLeafState& runScript = waitCondition.leaf("runScript");
    OMLeafState& runScriptOnAbort = waitCondition.leaf("runScriptOnAbort");
    OMLeafState& mssStop = waitCondition.leaf("MSSStop");
    OMLeafState& checkStartConditions = waitCondition.leaf("checkStartConditions");
    OMLeafState& waitCondSoft = moving.leaf("waitCondSoft");
    OMLeafState& run = moving.leaf("run");
    OMLeafState& posMSS = moving.leaf("posMSS");
    OMLeafState& posEMC = moving.leaf("posEMC");
    OMOrState& soft = moving.orState("soft");
    OMLeafState& posSoft = soft.leaf("posSoft");
    OMLeafState& softstop = soft.leaf("softstop");
    OMLeafState& submode = soft.leaf("submode");
    OMLeafState& stoppedInSubmode = soft.leaf("stoppedInSubmode");
    OMLeafState& resumeToStop = soft.leaf("resumeToStop");
    OMLeafState& resumeScript = moving.leaf("resumeScript");
    OMLeafState& waitScriptSoft = moving.leaf("waitScriptSoft");
    OMLeafState& waitStopScript = moving.leaf("waitStopScript");
    OMLeafState& scriptStopped = moving.leaf("scriptStopped");
    // An empty action uses the event up at the inner state, so the handler further out does not
    // see it. For example, toConditionsOk during runScript would otherwise reach waitCondition and
    // start the run before the script has ended.
    const auto ignored = [] {};

    init.on<toMSSStop_CUpperShaftControlEMC_Event>(active)
        .on<toMSSAbort_CUpperShaftControlEMC_Event>(failed);

    // active is entered only through its default, so its default action is its entry; a soft
    // stop that no state expects leaves it and starts it afresh.
    active.onEntry([this] { answerFootControl(0); })
        .on<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(active);

    // The start lock is read again on each entry because only this state handles toRecDisableStart
    // and toRecEnableStart; a lock that changed during a run would otherwise not show in the LEDs.
    stop.onEntry([this] {
            if (UMSI::CMsgUMSDisableStart::getLastSet())
                showStartDisabled();
            else
                showStartEnabled();
        })
        .on<toMSSStart_CUpperShaftControlEMC_Event>(moving, [this] { answerFootControl(1); })
        .on<toRecDisableStart_CUpperShaftControlEMC_Event>([this] { showStartDisabled(); })
        .on<toRecEnableStart_CUpperShaftControlEMC_Event>([this] { showStartEnabled(); });

    // Entering stop only sets the LEDs, so the ways into it must answer State 0 themselves; these
    // two also drop the running set.
    const auto stopped = [this] {
        answerFootControl(0);
        ignoreRunningConditionSet();
    };
    moving.onEntry([this] { showRunning(); })
        .on<toConditionsFailed_CUpperShaftControlEMC_Event>(stop, stopped)
        .on<toUMSResultStop_CUpperShaftControlEMC_Event>(stop, stopped);

    // Both handlers serve the whole group. toConditionsOk normally arrives in
    // checkStartConditions, which has no handler of its own for it, and rises to here;
    // toConditionsFailed rises one level further, to moving, and ends in stop.
    waitCondition.on<toSoftStop_CUpperShaftControlEMC_Event>(waitCondSoft)
        .on<toConditionsOk_CUpperShaftControlEMC_Event>(
            run, [this] { checkAndAssertRunningConditionSet(); });
    // The default of waitCondition: the start script when it runs, else the check at once.
    runScript
        .onEntry([this, &checkStartConditions] {
            if (!runStartScript())
                transitionTo(checkStartConditions);
        })
        .onExit([this] { abortStartScript(); })
        .on<toScriptOk_CUpperShaftControlEMC_Event>(checkStartConditions)
        .on<toScriptFailed_CUpperShaftControlEMC_Event>(checkStartConditions)
        .on<toMSSStop_CUpperShaftControlEMC_Event>(runScriptOnAbort)
        .on<toStop_CUpperShaftControlEMC_Event>(runScriptOnAbort)
        .on<toConditionsOk_CUpperShaftControlEMC_Event>(ignored)
        .on<toConditionsFailed_CUpperShaftControlEMC_Event>(ignored);
    // The exit of runScript has already asked for the abort. This state waits for the script to
    // report its end, as Ok or Failed, before the foot control is told that the machine has
    // stopped.
    runScriptOnAbort.on<toScriptOk_CUpperShaftControlEMC_Event>(mssStop)
        .on<toScriptFailed_CUpperShaftControlEMC_Event>(mssStop);
    mssStop.onEntry([this, &stop] {
        answerFootControl(0);
        transitionTo(stop);
    });
    checkStartConditions.onEntry([this] { checkStartConditionSet(); })
        .on<toMSSStop_CUpperShaftControlEMC_Event>(mssStop)
        .on<toStop_CUpperShaftControlEMC_Event>(mssStop);

    // Nothing turns yet, so the soft stop is only remembered here, and the first move after the
    // check is the soft one. A resume before that goes back to waitCondition and begins again with
    // the start script.
    waitCondSoft.on<toConditionsOk_CUpperShaftControlEMC_Event>(soft, [this] { moveSoftly(); })
        .on<toResumeSoftStop_CUpperShaftControlEMC_Event>(waitCondition);

    run.onEntry([this, &stop] {
           if (runAtPedalSpeed())
               return;
           // The transition into run has already asserted the running set and the foot control was
           // told State 1, so a refused start must take both back before going to stop.
           answerFootControl(0);
           ignoreRunningConditionSet();
           transitionTo(stop);
       })
        .on<toMSSChange_CUpperShaftControlEMC_Event>([this] { runAtPedalSpeed(); })
        .on<toChangeMaxSpeed_CUpperShaftControlEMC_Event>([this] { runAtPedalSpeed(); })
        .on<toMSSStop_CUpperShaftControlEMC_Event>(posMSS, [this] { moveToNeedleStop(false); })
        .on<toSoftStop_CUpperShaftControlEMC_Event>(soft,
                                                    [this] {
                                                        moveSoftly();
                                                        ignoreRunningConditionSet();
                                                    })
        .on<toStop_CUpperShaftControlEMC_Event>(posEMC)
        .on<toConditionsFailed_CUpperShaftControlEMC_Event>(posEMC);
    // A start while the needle is still being positioned returns straight to run, without the
    // script or the start check. That fits because the way from run to posMSS leaves the running
    // set asserted.
    posMSS.on<toMSSStart_CUpperShaftControlEMC_Event>(run);
    posEMC.onEntry([this] { moveToEmbroideryStop(); });

    // Soft stop results end here, since one that rose to active would start active afresh and lose
    // the suspended run. posSoft handles its own result first, as that one marks the end of the
    // soft positioning.
    soft.onEntry([this] { ignoreRunningConditionSet(); })
        .on<toResumeSoftStop_CUpperShaftControlEMC_Event>(resumeScript)
        .on<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(ignored);
    posSoft.on<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(softstop)
        .on<toMSSStop_CUpperShaftControlEMC_Event>(resumeToStop)
        .on<toStop_CUpperShaftControlEMC_Event>(resumeToStop);
    softstop.on<toMSSStop_CUpperShaftControlEMC_Event>(resumeToStop)
        .on<toStop_CUpperShaftControlEMC_Event>(resumeToStop)
        .on<toEnterSubmode_CUpperShaftControlEMC_Event>(submode);
    submode.on<toLeaveSubmode_CUpperShaftControlEMC_Event>(softstop)
        .on<toMSSStop_CUpperShaftControlEMC_Event>(stoppedInSubmode)
        .on<toStop_CUpperShaftControlEMC_Event>(stoppedInSubmode);
    // A stop requested inside the sub-mode is only remembered by resting in this state; the shaft
    // moves once the sub-mode has been left.
    stoppedInSubmode.on<toLeaveSubmode_CUpperShaftControlEMC_Event>(resumeToStop);
    // No state within soft handles toUMSResultStop, so the end of this move rises to moving, which
    // answers State 0 and goes to stop.
    resumeToStop.onEntry([this] { moveResumeToStop(); });

    // Without a resume script nothing would ever end this state: the run resumes at once, as a
    // start without its script goes on to the check at once.
    resumeScript
        .onEntry([this, &run] {
            // Coming from soft does not leave moving, so its entry does not run again and the LEDs
            // are set here. The running set was dropped on entering soft and has to be asserted
            // again before the shaft turns.
            showRunning();
            checkAndAssertRunningConditionSet();
            if (!runResumeScript())
                transitionTo(run);
        })
        .onExit([this] { abortResumeScript(); })
        .on<toScriptOk_CUpperShaftControlEMC_Event>(run)
        .on<toScriptFailed_CUpperShaftControlEMC_Event>(run)
        .on<toSoftStop_CUpperShaftControlEMC_Event>(waitScriptSoft)
        .on<toMSSStop_CUpperShaftControlEMC_Event>(waitStopScript)
        .on<toStop_CUpperShaftControlEMC_Event>(waitStopScript)
        .on<toConditionsFailed_CUpperShaftControlEMC_Event>(waitStopScript)
        .on<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(waitStopScript)
        .on<toConditionsOk_CUpperShaftControlEMC_Event>(ignored);
    // Leaving resumeScript has already requested the abort; this state and waitStopScript wait for
    // the script's own report, and Ok and Failed count alike.
    waitScriptSoft.on<toScriptOk_CUpperShaftControlEMC_Event>(soft)
        .on<toScriptFailed_CUpperShaftControlEMC_Event>(soft)
        .on<toUMSResultSoftStop_CUpperShaftControlEMC_Event>(scriptStopped);
    waitStopScript.onExit([this] { moveScriptStop(); })
        .on<toScriptOk_CUpperShaftControlEMC_Event>(scriptStopped)
        .on<toScriptFailed_CUpperShaftControlEMC_Event>(scriptStopped);
    scriptStopped.onEntry([this] { moveScriptStop(); });
}

// The order matters: when prepareStart returns false the chart is not started, and the
// constructor's assertion sees the false.
bool CUpperShaftControlEMC::startBehavior()
{
    return prepareStart(*this) && OMReactive::startBehavior();
}

// NO_SPEED_LIMIT here means that no limit is known, not that any speed is allowed, so the move is
// refused. On the entry to run the false leads back to stop; the handlers for a pedal or limit
// change ignore it.
bool CUpperShaftControlEMC::runAtPedalSpeed()
{
    if (getMaxSpeed() == NO_SPEED_LIMIT)
    {
        trace(TCSI::eError, "the start is refused: none of EBY_SPEED_LIMIT, TAV_SPEED_LIMIT and "
                            "TAV_PRESSER_FOOT_SPEED_MAX was published");
        return false;
    }
    runWithFootControl(1);
    return true;
}

void CUpperShaftControlEMC::moveSoftly()
{
    // The commanded speed is set along with the move because moveResumeToStop reads it later: a
    // run ended from the soft stop then positions at PosSpeed unless another speed was commanded
    // in between.
    setCommandedSpeed(getPosSpeed());
    // The arguments are window, soft, Direction, Rotations, speed and tracked.
    sendMoveToWindow(getNeedleStopWindow(), true, 1, 0, getPosSpeed(), true);
}

void CUpperShaftControlEMC::moveResumeToStop()
{
    sendMoveToWindow(getNeedleStopWindow(), false, 1, 0, getCommandedSpeed(), true);
}

void CUpperShaftControlEMC::moveToEmbroideryStop()
{
    // The window is fixed here, unlike in the two moves above, so a changed needle stop window has
    // no influence. Rotations is 1 because the shaft comes from a run; moveScriptStop differs only
    // in passing 0.
    sendMoveToWindow(WINDOW_EMC_NEEDLE_STOP_TOP, false, 1, 1, getCommandedSpeed(), false);
}

void CUpperShaftControlEMC::moveScriptStop()
{
    sendMoveToWindow(WINDOW_EMC_NEEDLE_STOP_TOP, false, 1, 0, getCommandedSpeed(), false);
}

void CUpperShaftControlEMC::cancelFading()
{
    notTaken("cancelFading");
}

void CUpperShaftControlEMC::resumeSoftStop()
{
    // The start is enabled before the event, since the event may lead straight into the resume
    // script and the run. Only waitCondSoft and the states within soft react to it.
    enableStart();
    toResumeSoftStop();
}

void CUpperShaftControlEMC::stopAtNeedleBottom(bool)
{
    notTaken("stopAtNeedleBottom");
}

void CUpperShaftControlEMC::stopAtNeedleStopPosition(bool)
{
    notTaken("stopAtNeedleStopPosition");
}

void CUpperShaftControlEMC::stopAtNeedleTop(bool softStop)
{
    // The window must be set before the event is triggered, because moveSoftly and
    // moveResumeToStop read it in the actions that follow.
    setNeedleStopWindow(WINDOW_EMC_NEEDLE_STOP_TOP);
    if (softStop)
        toSoftStop();
    else
        toStop();
}

void CUpperShaftControlEMC::toMSSStopNozero()
{
    trace(TCSI::eInfo, "foot control set message with State 8 (stop without positioning) has no "
                       "effect in embroidery");
}

// Takes the minimum, starting from NO_SPEED_LIMIT. With limits of 1000 and 600 and the third
// parameter not published, the result is 600.
uint32_t CUpperShaftControlEMC::getMaxSpeed() const
{
    uint32_t maximum = NO_SPEED_LIMIT;
    for (int id : {PARI::EBY_SPEED_LIMIT, PARI::TAV_SPEED_LIMIT, PARI::TAV_PRESSER_FOOT_SPEED_MAX})
    {
        const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
        // A parameter without a number is skipped rather than read as 0, which would pull the
        // maximum down to 0.
        if (parameter.isNull() || !parameter->hasNumericValue(PARI::TEMP, true))
            continue;
        maximum = std::min(maximum,
                           static_cast<uint32_t>(parameter->getValue(PARI::TEMP, true)->getLong()));
    }
    return maximum;
}

void CUpperShaftControlEMC::reportReady()
{
    answerFootControl(7);
}

void CUpperShaftControlEMC::receive(const UMSI::CMsgUMSDisableStart& message)
{
    if (message.getSet())
        toRecDisableStart();
    else
        toRecEnableStart();
}

// The triggered operations.
#define USC_EMC_TRIGGER(name) USC_TRIGGERED_OPERATION(CUpperShaftControlEMC, name)
// Each line defines the member of that name, which triggers the event of the same name. A new
// operation needs its declaration and its event in the header as well as a line here.
USC_EMC_TRIGGER(toChangeMaxSpeed)
USC_EMC_TRIGGER(toConditionsFailed)
USC_EMC_TRIGGER(toConditionsOk)
USC_EMC_TRIGGER(toDisableStart)
USC_EMC_TRIGGER(toEnableStart)
USC_EMC_TRIGGER(toEnterSubmode)
USC_EMC_TRIGGER(toLeaveSubmode)
USC_EMC_TRIGGER(toMSSAbort)
USC_EMC_TRIGGER(toMSSChange)
USC_EMC_TRIGGER(toMSSStart)
USC_EMC_TRIGGER(toMSSStop)
USC_EMC_TRIGGER(toRecDisableStart)
USC_EMC_TRIGGER(toRecEnableStart)
USC_EMC_TRIGGER(toResumeSoftStop)
USC_EMC_TRIGGER(toScriptFailed)
USC_EMC_TRIGGER(toScriptOk)
USC_EMC_TRIGGER(toSoftStop)
USC_EMC_TRIGGER(toStop)
USC_EMC_TRIGGER(toUMSResultSoftStop)
USC_EMC_TRIGGER(toUMSResultStart)
USC_EMC_TRIGGER(toUMSResultStop)
#undef USC_EMC_TRIGGER

} // namespace USC
