// The upper shaft control for embroidery. Like the sewing variant it runs the shaft at the foot
// control's speed; what sets it apart is the soft stop: the needle comes softly to
// "EMC_NeedleStopTop" and the run stays suspended, to be resumed through the resume script or
// ended by positioning the needle. While suspended the machine may enter and leave a sub-mode
// without losing the run. There is no kickback: a kickback request is answered as stopped.
//
//     ROOT                        (default action: foot control State 7)
//       init                      toMSSStop -> active;  toMSSAbort -> MSSFailed
//       MSSFailed                 (final for the control's life)
//       active                    (default action: State 0)
//                                 toUMSResultSoftStop -> active (an unexpected soft stop)
//         stop (default)          entry: LEDs by the drive's start lock
//                                 toMSSStart: State 1 -> moving
//                                 toRecDisableStart, toRecEnableStart: LEDs (internal)
//         moving                  entry: running LEDs
//                                 toConditionsFailed, toUMSResultStop: State 0, ignore the
//                                 running set -> stop
//           waitCondition         toSoftStop -> waitCondSoft
//                                 toConditionsOk: check and assert the running set -> run
//             runScript           (default when the start script runs); exit: "$abort"
//                                 toScriptOk, toScriptFailed -> checkStartConditions
//                                 toMSSStop, toStop -> runScriptOnAbort
//                                 toConditionsOk, toConditionsFailed: ignored
//             runScriptOnAbort    toScriptOk, toScriptFailed -> MSSStop
//             MSSStop             at once: State 0 -> stop
//             checkStartConditions  entry: check the start set;  toMSSStop, toStop -> MSSStop
//           waitCondSoft          toConditionsOk: soft positioning -> soft
//                                 toResumeSoftStop -> waitCondition
//           run                   entry: run move;  toMSSChange, toChangeMaxSpeed: run move
//                                 toMSSStop: stop positioning -> posMSS
//                                 toSoftStop: soft positioning, ignore the running set -> soft
//                                 toStop, toConditionsFailed -> posEMC
//           posMSS                toMSSStart -> run
//           posEMC                entry: embroidery positioning
//           soft                  entry: ignore the running set
//                                 toResumeSoftStop -> resumeScript;  toUMSResultSoftStop: ignored
//             posSoft (default)   toUMSResultSoftStop -> softstop
//                                 toMSSStop, toStop -> resumeToStop
//             softstop            toMSSStop, toStop -> resumeToStop;  toEnterSubmode -> submode
//             submode             toLeaveSubmode -> softstop
//                                 toMSSStop, toStop -> stoppedInSubmode
//             stoppedInSubmode    toLeaveSubmode -> resumeToStop
//             resumeToStop        entry: resume-to-stop positioning
//           resumeScript          entry: running LEDs, check and assert the running set, the
//                                 resume script (-> run at once without one); exit: "$abort"
//                                 toScriptOk, toScriptFailed -> run;  toSoftStop -> waitScriptSoft
//                                 toMSSStop, toStop, toConditionsFailed, toUMSResultSoftStop
//                                 -> waitStopScript;  toConditionsOk: ignored
//           waitScriptSoft        toScriptOk, toScriptFailed -> soft
//                                 toUMSResultSoftStop -> scriptStopped
//           waitStopScript        exit: script-stop positioning
//                                 toScriptOk, toScriptFailed -> scriptStopped
//           scriptStopped         entry: script-stop positioning
//
// The moves (all Direction 1): run move (no window, Rotations 1, the pedal's speed); soft
// positioning (the needle stop window, soft, Rotations 0, PosSpeed); stop positioning (the needle
// stop window, Rotations 1, PosSpeed); resume-to-stop positioning (the needle stop window,
// Rotations 0, the commanded speed); these are tracked. The embroidery positioning
// ("EMC_NeedleStopTop", Rotations 1) and the script-stop positioning ("EMC_NeedleStopTop",
// Rotations 0), both at the commanded speed, are not: the drive's report of their end arrives as
// the end of a later move.
//
// On the control's thread (the thread given to the manager's create), never the framework's main
// thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "platform/oxf/OMReactive.h"
#include "upper_shaft/USC/CUpperShaftControl.h"

#include <cstdint>
#include <memory>

namespace USC
{

#define USC_EMC_EVENT(name, id) USC_STATECHART_EVENT(CUpperShaftControlEMC, name, id)
USC_EMC_EVENT(toChangeMaxSpeed, 31000)
USC_EMC_EVENT(toConditionsFailed, 31001)
USC_EMC_EVENT(toConditionsOk, 31002)
USC_EMC_EVENT(toDisableStart, 31003)
USC_EMC_EVENT(toEnableStart, 31004)
USC_EMC_EVENT(toEnterSubmode, 31005)
USC_EMC_EVENT(toLeaveSubmode, 31006)
USC_EMC_EVENT(toMSSAbort, 31007)
USC_EMC_EVENT(toMSSChange, 31008)
USC_EMC_EVENT(toMSSStart, 31009)
USC_EMC_EVENT(toMSSStop, 31010)
USC_EMC_EVENT(toRecDisableStart, 31011)
USC_EMC_EVENT(toRecEnableStart, 31012)
USC_EMC_EVENT(toResumeSoftStop, 31013)
USC_EMC_EVENT(toScriptFailed, 31014)
USC_EMC_EVENT(toScriptOk, 31015)
USC_EMC_EVENT(toSoftStop, 31016)
USC_EMC_EVENT(toStop, 31017)
USC_EMC_EVENT(toUMSResultSoftStop, 31018)
USC_EMC_EVENT(toUMSResultStart, 31019)
USC_EMC_EVENT(toUMSResultStop, 31020)
#undef USC_EMC_EVENT

class CUpperShaftControlEMC : public OMReactive,
                              public CUpperShaftControl,
                              public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver
{
public:
    static constexpr const char* WINDOW_EMC_NEEDLE_STOP_TOP = "EMC_NeedleStopTop";

    // Builds everything on the calling thread (the control's) and starts the statechart, which
    // answers the foot control with State 7 and rests in init.
    CUpperShaftControlEMC(OMThread* thread,
                          std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet);
    ~CUpperShaftControlEMC() override;

    // On the framework's main thread: broken invariant.
    bool startBehavior() override;

    // USCI::IUpperShaftControl. Only the stop at the top exists here; with softStop the run is
    // suspended, else ended.
    void cancelFading() override;
    // Enables the start, then resumes a suspended run.
    void resumeSoftStop() override;
    void startFading() override {}
    void stopAtNeedleBottom(bool softStop) override;
    void stopAtNeedleStopPosition(bool softStop) override;
    void stopAtNeedleTop(bool softStop) override;

    void toChangeMaxSpeed() override;
    void toConditionsFailed() override;
    void toConditionsOk() override;
    void toDisableStart() override;
    void toEnableStart() override;
    void toEnterSubmode() override;
    void toLeaveSubmode() override;
    void toMSSAbort() override;
    void toMSSChange() override;
    void toMSSStart() override;
    void toMSSStop() override;
    // A stop without positioning has no meaning here: dropped with a trace.
    void toMSSStopNozero() override;
    void toRecDisableStart();
    void toRecEnableStart();
    void toResumeSoftStop();
    void toScriptFailed() override;
    void toScriptOk() override;
    void toSoftStop();
    void toStop() override;
    void toUMSResultSoftStop() override;
    void toUMSResultStart() override;
    void toUMSResultStop() override;

    // The smallest published of EBY_SPEED_LIMIT, TAV_SPEED_LIMIT and TAV_PRESSER_FOOT_SPEED_MAX;
    // NO_SPEED_LIMIT when none was published.
    uint32_t getMaxSpeed() const override;
    void reportReady() override;

    // The start lock of the main shaft drive, whoever sends it.
    using CUpperShaftControl::receive;
    using UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver::receive;
    void receive(const UMSI::CMsgUMSDisableStart& message) override;

private:
    void buildStates();
    // The run move at the pedal's speed; false (traced) when no speed parameter gives a maximum.
    bool runAtPedalSpeed();
    void moveSoftly();
    void moveResumeToStop();
    void moveToEmbroideryStop();
    void moveScriptStop();
};

} // namespace USC
