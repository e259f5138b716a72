/*
 * Turns foot control messages, drive results and sewing answers into statechart triggers, and the
 * statechart's transitions into sewing commands, foot control answers and kickback moves. The
 * receive methods sort the messages; buildStates holds the reactions, so what a trigger does
 * depends on the active state. A seam runs from stop through the start script and condition check
 * to speed, then usually through posSWC or posMSS back to stop once the controller reports the
 * end. m_startKind and m_lastSew carry the start kind and the last command's serial number from
 * one message to the next.
 */
#include "upper_shaft/USC/CUpperShaftControlZLT.h"

#include "platform/oxf/OMState.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USC/USCTraceZone.h"

#include <string>

namespace USC
{

// The order matters: the states, parts and scripts must exist before startBehavior, which comes
// last because running the statechart uses them.
CUpperShaftControlZLT::CUpperShaftControlZLT(
    OMThread* thread, std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet)
    : OMReactive(thread), CUpperShaftControl(parameterSet)
{
    // The framework must not delete this object when its statechart ends; that is left to its
    // owner.
    setShouldDelete(false);
    buildStates();
    makeParts(thread);
    loadStartScript();
    loadStopScript();
    loadKickbackScript();
    TCSI_ASSERT_TEXT(startBehavior(), "the stitch-regulator upper shaft control did not start");
}

CUpperShaftControlZLT::~CUpperShaftControlZLT()
{
    // Events still queued for this object must not be delivered once it is gone.
    cancelEvents();
}

void CUpperShaftControlZLT::buildStates()
{
    OMLeafState& init = root().leaf("Init");
    OMLeafState& failed = root().leaf("MSSFailed");
    OMOrState& active = root().orState("active");
    OMLeafState& stop = active.leaf("stop");
    OMOrState& moving = active.orState("moving");
    OMOrState& waitCondition = moving.orState("waitCondition");
    OMLeafState& runScript = waitCondition.leaf("runScript");
    OMLeafState& checkStartConditions = waitCondition.leaf("checkStartConditions");
    OMLeafState& speed = moving.leaf("speed");
    OMLeafState& posSWC = moving.leaf("posSWC");
    OMLeafState& posMSS = moving.leaf("posMSS");
    OMOrState& kickback = active.orState("kickback");
    OMLeafState& kbRunScript = kickback.leaf("kickback_runScript");
    OMLeafState& waitPos = kickback.leaf("waitPos");
    OMLeafState& kbCondition = kickback.leaf("kbCondition");
    OMLeafState& runKickback = kickback.leaf("runKickback");
    OMLeafState& waitEnd = kickback.leaf("waitEnd");

    init.on<toMSSStop_CUpperShaftControlZLT_Event>(active)
        .on<toMSSAbort_CUpperShaftControlZLT_Event>(failed);

    // active is only ever entered through its default, so its default action is its entry.
    active.onEntry([this] { answerFootControl(0); }).onExit([this] { showStartDisabled(); });

    // No other state reacts to toMSSKickback, so a kickback request during a seam has no effect.
    stop.onEntry([this] { showStartEnabled(); })
        .on<toMSSStart_CUpperShaftControlZLT_Event>(moving, [this] { answerFootControl(1); })
        .on<toMSSKickback_CUpperShaftControlZLT_Event>(kickback);

    // The running set was asserted on the way to speed and must not stay in force once the seam is
    // over.
    const auto stopped = [this] {
        answerFootControl(0);
        ignoreRunningConditionSet();
    };
    // These reactions apply where a substate has none of its own. The first toConditionsFailed in
    // speed sends a stop command and goes to posSWC; a second one there lands here and ends the
    // seam without waiting for the controller.
    moving.onEntry([this] { showRunning(); })
        .on<toConditionsFailed_CUpperShaftControlZLT_Event>(stop, stopped)
        .on<toASLStop_CUpperShaftControlZLT_Event>(stop, stopped);

    // The running set is not yet asserted and no sewing command has gone out for this start, so
    // answering the foot control is enough.
    waitCondition.on<toMSSStop_CUpperShaftControlZLT_Event>(stop, [this] { answerFootControl(0); })
        .on<toStop_CUpperShaftControlZLT_Event>(stop, [this] { answerFootControl(0); })
        .on<toConditionsOk_CUpperShaftControlZLT_Event>(speed, [this] {
            // The running set is put in force before the command, so that sewing does not begin
            // without it.
            checkAndAssertRunningConditionSet();
            startSewing();
        });
    // The default of waitCondition: the start script when it runs, else the check at once.
    runScript
        .onEntry([this, &checkStartConditions] {
            // False means that no script result will follow, so the state must move on itself or
            // it would wait for one. A failed script also leads to the check.
            if (!runStartScript())
                transitionTo(checkStartConditions);
        })
        .on<toScriptOk_CUpperShaftControlZLT_Event>(checkStartConditions)
        .on<toScriptFailed_CUpperShaftControlZLT_Event>(checkStartConditions);
    checkStartConditions.onEntry([this] { checkStartConditionSet(); });

    // The running set stays in force on each way out, until the seam ends in stop. After posSWC a
    // new pedal press has no effect; after posMSS it resumes the seam.
    speed
        .on<toConditionsFailed_CUpperShaftControlZLT_Event>(
            posSWC, [this] { sew(ASLI::CMsgASLSew::eStopSewingWithPresserFootUp); })
        .on<toStop_CUpperShaftControlZLT_Event>(posSWC,
                                                [this] { sew(ASLI::CMsgASLSew::eStopSewing); })
        .on<toMSSStop_CUpperShaftControlZLT_Event>(posMSS, [this] {
            sew(ASLI::CMsgASLSew::eStopSewing);
            answerFootControl(0);
        });
    // Resumes without the start script or a new start check. The new command replaces the serial
    // number in m_lastSew, so a late answer to the stop command no longer ends the seam.
    posMSS.on<toMSSStart_CUpperShaftControlZLT_Event>(speed, [this] {
        answerFootControl(1);
        startSewing();
    });

    // The end of the tracked move leaves from whichever substate is active, so a move that ends
    // during waitEnd goes to stop without waiting out the 500 ms.
    kickback.setDefault(kbRunScript)
        .onEntry([this] { showStartDisabled(); })
        .on<toConditionsFailed_CUpperShaftControlZLT_Event>(stop, [this] { answerFootControl(0); })
        .on<toUMSResultStop_CUpperShaftControlZLT_Event>(stop, [this] { answerFootControl(0); });
    // The default of kickback: the kickback script when it runs, else the position at once.
    kbRunScript
        .onEntry([this, &waitPos] {
            if (!runKickbackScript())
                transitionTo(waitPos);
        })
        .on<toScriptOk_CUpperShaftControlZLT_Event>(waitPos)
        .on<toScriptFailed_CUpperShaftControlZLT_Event>(waitPos);
    waitPos.onEntry([this] { startKickbackCheck(); })
        .onExit([this] { stopKickbackCheck(); })
        .on<toKickBackNeedleUp_CUpperShaftControlZLT_Event>(runKickback,
                                                            [this] { moveToKickbackStop(); })
        .on<toKickBackNeedleDown_CUpperShaftControlZLT_Event>(
            kbCondition, [this] { checkKickbackConditionSet(); });
    kbCondition.on<toConditionsOk_CUpperShaftControlZLT_Event>(runKickback,
                                                               [this] { moveToKickbackStop(); });
    runKickback.on<toMSSKickbackEnd_CUpperShaftControlZLT_Event>(waitEnd);
    waitEnd.timeout(WAIT_END_TIMEOUT, WAIT_MS, [this, &stop] {
        transitionTo(stop, [this] {
            answerFootControl(0);
            showStartEnabled();
        });
    });
}

bool CUpperShaftControlZLT::startBehavior()
{
    // When prepareStart fails, the statechart is not started and the constructor's assertion sees
    // false.
    return prepareStart(*this) && OMReactive::startBehavior();
}

void CUpperShaftControlZLT::startSewing()
{
    sew(m_startKind ? ASLI::CMsgASLSew::eStartSewing : ASLI::CMsgASLSew::eStartSewingWithSwitchOff);
}

void CUpperShaftControlZLT::sew(int32_t command)
{
    m_lastSew = static_cast<int32_t>(m_sewSender.send(command));
}

// Only waitCondition and speed react to toStop, so a repeated call while the seam is already
// ending sends no second command.
void CUpperShaftControlZLT::stopAtNeedleBottom(bool)
{
    toStop();
}

void CUpperShaftControlZLT::stopAtNeedleStopPosition(bool)
{
    toStop();
}

void CUpperShaftControlZLT::stopAtNeedleTop(bool)
{
    toStop();
}

void CUpperShaftControlZLT::reportKickbackPosition(bool inWindow)
{
    if (inWindow)
        toKickBackNeedleDown();
    else
        toKickBackNeedleUp();
}

void CUpperShaftControlZLT::reportReady()
{
    answerFootControl(7);
}

void CUpperShaftControlZLT::receive(const MSSI::CMsgMSSSet& message)
{
    // Stored ahead of the switch, so a message without effect or with a State that is dropped is
    // stored too.
    storeFootControlRequest(message);
    const int32_t state = message.getState();
    switch (state)
    {
    case 0:
        toMSSStop();
        break;
    case 1:
    case 2:
        // Set before the trigger, because a restart from posMSS reads it in its transition. State
        // 2 gives false, so startSewing sends eStartSewingWithSwitchOff.
        m_startKind = state == 1;
        toMSSStart();
        break;
    case 6:
        // The kickback button, whatever its Value.
        toMSSKickback();
        break;
    case -1:
        toMSSAbort();
        break;
    case 3:
    case 8:
        // A pedal change and a stop without positioning mean nothing while the controller sews.
        trace(TCSI::eInfo, "foot control set message with State " + std::to_string(state) +
                               " has no effect in stitch-regulator sewing");
        break;
    default:
        trace(TCSI::eError, "foot control set message with State " + std::to_string(state) +
                                " (allowed -1, 0, 1, 2, 3, 6, 8) is dropped");
        break;
    }
}

void CUpperShaftControlZLT::receive(const UMSI::CMsgUMSResult& message)
{
    const int32_t state = message.getState();
    const int32_t reason = message.getReason();
    // Every move, the controller's own included, tells the sewing controller that the machine
    // runs or stands.
    CMachineStateObserver* observer = getMachineStateObserver();
    // State 0 with Reason 5 does not count as a stop, here or for the statechart below.
    if (state == -1 || (state == 0 && reason != 5))
        observer->toStop();
    else if (state == 1)
        observer->toRun();
    if (message.getId() == getTrackedMove() && state == 0 && reason != 5)
        toUMSResultStop();
}

void CUpperShaftControlZLT::receive(const ASLI::CMsgASLSewResult& message)
{
    // If the start was sent as number 41 and the stop as 42, an answer with Id 41 is ignored and
    // Id 42 with Result 1 ends the seam.
    if (message.getId() == m_lastSew && message.getResult() == 1)
        toASLStop();
}

// The triggered operations.
#define USC_ZLT_TRIGGER(name) USC_TRIGGERED_OPERATION(CUpperShaftControlZLT, name)
// Each name needs its event declared with an id of its own in the header.
USC_ZLT_TRIGGER(toASLStop)
USC_ZLT_TRIGGER(toConditionsFailed)
USC_ZLT_TRIGGER(toConditionsOk)
USC_ZLT_TRIGGER(toKickBackNeedleDown)
USC_ZLT_TRIGGER(toKickBackNeedleUp)
USC_ZLT_TRIGGER(toMSSAbort)
USC_ZLT_TRIGGER(toMSSKickback)
USC_ZLT_TRIGGER(toMSSKickbackEnd)
USC_ZLT_TRIGGER(toMSSStart)
USC_ZLT_TRIGGER(toMSSStop)
USC_ZLT_TRIGGER(toScriptFailed)
USC_ZLT_TRIGGER(toScriptOk)
USC_ZLT_TRIGGER(toStop)
USC_ZLT_TRIGGER(toUMSResultStop)
#undef USC_ZLT_TRIGGER

} // namespace USC
