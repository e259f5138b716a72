// The upper shaft control for stitch-regulator sewing. The stitch-regulator foot controller runs
// the seam with moves of its own, so this variant never turns the shaft for sewing: it turns the
// foot control's start and stop into sewing commands for the controller (CMsgASLSew), checks the
// start conditions on the way, follows the controller's report that its sewing has ended
// (CMsgASLSewResult answering the last command with Result 1) and answers the foot control. Only
// the kickback moves the shaft itself.
//
//     ROOT                        (default action: foot control State 7)
//       Init                      toMSSStop -> active;  toMSSAbort -> MSSFailed
//       MSSFailed                 (final for the control's life)
//       active                    (default action: State 0); exit: start disabled
//         stop (default)          entry: start enabled
//                                 toMSSStart: State 1 -> moving;  toMSSKickback -> kickback
//         moving                  entry: running LEDs
//                                 toConditionsFailed, toASLStop: State 0, ignore the running set
//                                 -> stop
//           waitCondition         toMSSStop, toStop: State 0 -> stop
//                                 toConditionsOk: check and assert the running set, sew -> speed
//             runScript           (default when the start script runs)
//                                 toScriptOk, toScriptFailed -> checkStartConditions
//             checkStartConditions  entry: check the start set
//           speed                 toConditionsFailed: Command 3 -> posSWC
//                                 toStop: Command 0 -> posSWC
//                                 toMSSStop: Command 0, State 0 -> posMSS
//           posSWC
//           posMSS                toMSSStart: State 1, sew -> speed
//         kickback                entry: start disabled
//                                 toConditionsFailed, toUMSResultStop: State 0 -> stop
//           kickback_runScript    (default when the kickback script runs)
//                                 toScriptOk, toScriptFailed -> waitPos
//           waitPos               entry/exit: start/stop the position check
//                                 toKickBackNeedleUp: kickback move -> runKickback
//                                 toKickBackNeedleDown: check "USC_Kickback" -> kbCondition
//           kbCondition           toConditionsOk: kickback move -> runKickback
//           runKickback           toMSSKickbackEnd -> waitEnd
//           waitEnd               500 ms: State 0, start enabled -> stop
//
// "sew" is Command 1 after a start with foot-control State 1 and Command 2 after State 2. Inside
// "USC_Kickback" the needle is down: the kickback conditions are checked before a down needle is
// moved, and the move goes to the other end position.
//
// Every drive result reaches the machine state observer, the controller's own moves included;
// only the end of the tracked move (the kickback) reaches the statechart. Speeds, fading, the
// soft stop and the speed parameters have no effect here: the controller sets the speed.
//
// On the control's thread (the thread given to the manager's create), never the framework's main
// thread.
#pragma once

#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMReactive.h"
#include "stitch_regulator/ASLI/CMsgASLSew.h"
#include "stitch_regulator/ASLI/CMsgASLSewResult.h"
#include "upper_shaft/USC/CUpperShaftControl.h"

#include <cstdint>
#include <memory>

namespace USC
{

#define USC_ZLT_EVENT(name, id) USC_STATECHART_EVENT(CUpperShaftControlZLT, name, id)
USC_ZLT_EVENT(toASLStop, 31000)
USC_ZLT_EVENT(toConditionsFailed, 31001)
USC_ZLT_EVENT(toConditionsOk, 31002)
USC_ZLT_EVENT(toKickBackNeedleDown, 31003)
USC_ZLT_EVENT(toKickBackNeedleUp, 31004)
USC_ZLT_EVENT(toMSSAbort, 31005)
USC_ZLT_EVENT(toMSSKickback, 31006)
USC_ZLT_EVENT(toMSSKickbackEnd, 31007)
USC_ZLT_EVENT(toMSSStart, 31008)
USC_ZLT_EVENT(toMSSStop, 31009)
USC_ZLT_EVENT(toScriptFailed, 31010)
USC_ZLT_EVENT(toScriptOk, 31011)
USC_ZLT_EVENT(toStop, 31012)
USC_ZLT_EVENT(toUMSResultStop, 31013)
#undef USC_ZLT_EVENT

class CUpperShaftControlZLT : public OMReactive,
                              public ASLI::CMsgASLSewResult::CMsgASLSewResultReceiver,
                              public CUpperShaftControl
{
public:
    static constexpr uint16_t WAIT_END_TIMEOUT = 1;
    static constexpr uint32_t WAIT_MS = 500;

    // Builds everything on the calling thread (the control's) and starts the statechart, which
    // answers the foot control with State 7 and rests in Init.
    CUpperShaftControlZLT(OMThread* thread,
                          std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet);
    ~CUpperShaftControlZLT() override;

    // On the framework's main thread: broken invariant.
    bool startBehavior() override;

    // USCI::IUpperShaftControl. The stops end the controller's sewing whatever the flag and
    // leave the needle stop window alone; speeds and fading are the controller's.
    void cancelFading() override {}
    void resumeSoftStop() override {}
    void startFading() override {}
    void stopAtNeedleBottom(bool softStop) override;
    void stopAtNeedleStopPosition(bool softStop) override;
    void stopAtNeedleTop(bool softStop) override;

    // Inside "USC_Kickback" the needle is down.
    void reportKickbackPosition(bool inWindow) override;
    void toASLStop();
    // The controller sets the speed: a speed change has nothing to re-run here.
    void toChangeMaxSpeed() override {}
    void toConditionsFailed() override;
    void toConditionsOk() override;
    void toKickBackNeedleDown();
    void toKickBackNeedleUp();
    void toMSSAbort() override;
    void toMSSKickback() override;
    void toMSSKickbackEnd() override;
    void toMSSStart() override;
    void toMSSStop() override;
    void toScriptFailed() override;
    void toScriptOk() override;
    void toStop() override;
    void toUMSResultStop() override;

    uint32_t getMaxSpeed() const override { return 0; }
    void reportReady() override;

    // Whether the last start came with foot-control State 1 (else 2).
    bool getStartKind() const { return m_startKind; }

    // Message ends of their own: the foot control's set, the drive's results and the
    // controller's answers.
    using ASLI::CMsgASLSewResult::CMsgASLSewResultReceiver::receive;
    using CUpperShaftControl::receive;
    void receive(const MSSI::CMsgMSSSet& message) override;
    void receive(const UMSI::CMsgUMSResult& message) override;
    void receive(const ASLI::CMsgASLSewResult& message) override;

protected:
    void onToggleStopPosition() override
    {
        toggleNeedleStopPosition(PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP,
                                 "ZLT_NEEDLE_STOP_POSITION_IS_UP");
    }

private:
    void buildStates();
    // Command 1 or 2 by the start kind.
    void startSewing();
    void sew(int32_t command);

    ASLI::CMsgASLSew::CMsgASLSewSender m_sewSender;
    // The serial number of the last CMsgASLSew sent: the answer that ends the run carries it.
    int32_t m_lastSew = 0;
    bool m_startKind = true;
};

} // namespace USC
