// The upper shaft control for ordinary sewing: the foot-controlled sewing cycle. It waits for the
// foot control's rest report, runs the start script and has the start conditions checked when the
// pedal is pressed, runs the shaft at the pedal's speed, stops the needle in the chosen position
// on release or on the sewing controller's request, answers a violated running condition with a
// soft stop and a slow move of the needle to the top, and performs the kickback.
//
//     ROOT                      (default action: foot control State 7)
//       Init                    entry: start disabled
//                               toMSSStop -> active;  toMSSAbort -> MSSFailed
//       MSSFailed               (final for the control's life)
//       active                  exit: ignore the running set
//         stop                  entry: start enabled, stop script
//                               toMSSStart: State 1, ignore the running set -> moving
//                               toMSSKickback -> Kickback
//           stopZero (default)  entry: State 0
//           stopNoZero
//         moving                entry: running LEDs; exit: ignore the running set
//                               toUMSResultStop, toConditionsFailed -> stop
//                               toUMSControlLost -> controlLost
//           checkCondition      toMSSStop, toStop -> stop
//                               toConditionsOk: check and assert the running set -> speed
//             runScript         (default when the start script runs)
//                               toScriptOk, toScriptFailed -> checkStartConditions
//             checkStartConditions  entry: check the start set
//           speed               entry: run at the pedal's speed (refused without speed parameters
//                               -> stop); toMSSChange: rotations 1, toChangeMaxSpeed: rotations 0
//                               (internal); toMSSStop -> posMSS; toStop -> posSWC;
//                               toConditionsFailed -> posCondFailed
//           posSWC              entry: to the needle stop window; toConditionsFailed ->
//           posCondFailed posMSS              entry: to the parameter's window; toMSSChange ->
//           speed;
//                               toConditionsFailed -> posCondFailed;
//                               toUMSResultStop: State 8 -> stopNoZero
//           posCondFailed       entry: to "USCT_BigWindow"; toConditionsFailed consumed;
//                               toUMSResultSoftStop -> waitCond
//           waitCond            500 ms -> posCond
//           posCond             entry: needle to the top at 55
//         Kickback              entry: running LEDs; toConditionsFailed -> stop;
//                               toUMSResultStop unless the kickback is still held -> stop
//           waitPos (default)   entry/exit: start/stop the position check
//                               toKickBackNeedleUp: kickback move -> runkickback
//                               toKickBackNeedleDown -> kbConditions
//           kbConditions        toConditionsOk: kickback move -> runkickback
//             kbConditions_runScript  (default when the kickback script runs)
//                               toScriptOk, toScriptFailed -> checkKickbackConditions
//             checkKickbackConditions entry: check "USC_Kickback"
//           runkickback         entry: running LEDs, then at once -> waitEnd
//           waitEnd             500 ms: State 0, start enabled -> stop
//         controlLost           toUMSResultStop -> stop
//
// Inside "USC_Kickback" the needle is down: that report raises toKickBackNeedleDown, so the
// kickback conditions are checked before a down needle is moved.
//
// On the control's thread (the thread given to the manager's create), never the framework's main
// thread.
#pragma once

#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMReactive.h"
#include "upper_shaft/USC/CUpperShaftControl.h"

#include <cstdint>
#include <memory>

namespace USC
{

#define USC_SWC_EVENT(name, id) USC_STATECHART_EVENT(CUpperShaftControlSWC, name, id)
USC_SWC_EVENT(toChangeMaxSpeed, 31000)
USC_SWC_EVENT(toConditionsFailed, 31001)
USC_SWC_EVENT(toConditionsOk, 31002)
USC_SWC_EVENT(toDisableStart, 31003)
USC_SWC_EVENT(toEnableStart, 31004)
USC_SWC_EVENT(toKickBackNeedleDown, 31005)
USC_SWC_EVENT(toKickBackNeedleUp, 31006)
USC_SWC_EVENT(toMSSAbort, 31007)
USC_SWC_EVENT(toMSSChange, 31008)
USC_SWC_EVENT(toMSSKickback, 31009)
USC_SWC_EVENT(toMSSKickbackEnd, 31010)
USC_SWC_EVENT(toMSSStart, 31011)
USC_SWC_EVENT(toMSSStop, 31012)
USC_SWC_EVENT(toMSSStopNozero, 31013)
USC_SWC_EVENT(toPresserFootIsDown, 31014)
USC_SWC_EVENT(toPresserFootIsUp, 31015)
USC_SWC_EVENT(toScriptFailed, 31016)
USC_SWC_EVENT(toScriptOk, 31017)
USC_SWC_EVENT(toStartAccept, 31018)
USC_SWC_EVENT(toStop, 31019)
USC_SWC_EVENT(toUMSControlLost, 31020)
USC_SWC_EVENT(toUMSResultSoftStop, 31021)
USC_SWC_EVENT(toUMSResultStart, 31022)
USC_SWC_EVENT(toUMSResultStop, 31023)
#undef USC_SWC_EVENT

class CUpperShaftControlSWC : public OMReactive, public CUpperShaftControl
{
public:
    // Decides the base's speed limit: the fading speed while fading, else the requested limit.
    class CSpeedLimitHolder
    {
    public:
        uint32_t startFading(uint32_t speed);
        uint32_t cancelFading(uint32_t limit);
        uint32_t request(uint32_t limit);
        bool isFading() const { return m_fading; }

    private:
        uint32_t m_fadingSpeed = NO_SPEED_LIMIT;
        bool m_fading = false;
        uint32_t m_requestedLimit = NO_SPEED_LIMIT;
    };

    static constexpr uint16_t WAIT_COND_TIMEOUT = 1;
    static constexpr uint16_t WAIT_END_TIMEOUT = 2;
    static constexpr uint32_t WAIT_MS = 500;

    // Builds everything on the calling thread (the control's) and starts the statechart, which
    // answers the foot control with State 7 and rests in Init.
    CUpperShaftControlSWC(OMThread* thread,
                          std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet);
    ~CUpperShaftControlSWC() override;

    // On the framework's main thread: broken invariant.
    bool startBehavior() override;
    void startAccept() { toStartAccept(); }

    // USCI::IUpperShaftControl.
    void cancelFading() override;
    void resumeSoftStop() override;
    void startFading() override;
    void stopAtNeedleBottom(bool softStop) override;
    void stopAtNeedleStopPosition(bool softStop) override;
    void stopAtNeedleTop(bool softStop) override;

    void reportKickbackPosition(bool inWindow) override;
    void toChangeMaxSpeed() override;
    void toConditionsFailed() override;
    void toConditionsOk() override;
    void toDisableStart() override;
    void toEnableStart() override;
    void toMSSAbort() override;
    void toMSSChange() override;
    void toMSSKickback() override;
    void toMSSKickbackEnd() override;
    void toMSSStart() override;
    void toMSSStop() override;
    void toMSSStopNozero() override;
    void toPresserFootIsDown() override;
    void toPresserFootIsUp() override;
    void toScriptFailed() override;
    void toScriptOk() override;
    void toStartAccept() override;
    void toStop() override;
    void toUMSControlLost() override;
    void toUMSResultSoftStop() override;
    void toUMSResultStart() override;
    void toUMSResultStop() override;

    // The smallest published of SEW_MAX_SPEED, SEW_SPEED_LIMIT, TAV_SPEED_LIMIT and
    // TAV_PRESSER_FOOT_SPEED_MAX; NO_SPEED_LIMIT when none was published.
    uint32_t getMaxSpeed() const override;
    void setSpeedLimit(uint32_t limit) override;
    void reportReady() override;

    bool isFading() const { return m_holder.isFading(); }

protected:
    void onToggleStopPosition() override
    {
        toggleNeedleStopPosition(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP,
                                 "SEW_NEEDLE_STOP_POSITION_IS_UP");
    }

private:
    void buildStates();
    // The shaft at the pedal's speed; false (traced) when no speed parameter gives a maximum.
    bool runAtPedalSpeed(uint32_t rotations);

    CSpeedLimitHolder m_holder;
};

} // namespace USC
