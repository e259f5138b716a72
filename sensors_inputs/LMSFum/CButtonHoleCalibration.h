// The buttonhole calibration of the length measurement: the service procedure that finds, for
// each of the two sensor channels, the lowest sensitivity at which the A/B counter still counts
// the fabric feed's movement. It lives only while the machine is in the sub-mode
// CalibrationButtonhole; the technician starts and stops it with the service test commands on
// the message bus (bus id 16) and reads the result there (bus id 17).
//
// After the condition set "LMS_ButtonHoleCalibration" has been found fulfilled, the feed moves
// back and forth by half its travel while the channels are searched: both raised together in
// steps of 20 until the counter counts (five empty sweeps up to 240 fail the run), then from
// that value plus 10 channel A is lowered in steps of 5 until the counter stops and raised in
// steps of 1 until it counts again; channel B likewise, with A set back high. A change of 16
// counts or more per move is a signal. The results plus the configured correction (kept within
// 0..220) become the stored calibration and the defaults of the channel parameters; the run
// passes only once the calibration set holds them and has stored them.
//
//     ROOT
//       idle                       entry: filter off (when the filter circuit is enabled)
//                                  eStart: filter on --> started
//       started                    entry: check "LMS_ButtonHoleCalibration"
//                                  valid: the feed's travel from its last state --> ConditionsValid
//                                  not valid --> idle;  eStop: eTestFailed --> idle
//       ConditionsValid            range known: step size, eTestRunning --> running
//                                  eStop: eTestFailed --> idle
//       running                    entry: channels 0, feed calibrated, direction -
//         waitForFFYInitialization 1000 ms: feed to 0 --> calibrating
//         calibrating              entry: adjust a channel, move the feed; move done --> delay
//                                  5000 ms --> failed
//         delay                    50 ms: evaluate --> done or calibrating
//         done                     entry: feed to 0
//         failed
//                                  completion, done: feed calibrated, values stored --> idle
//                                  completion, failed --> ROOT_calibrating
//       ROOT_calibrating           1000 ms: eTestFailed --> idle;  exit: feed calibrated
//       waitForTerminate           unregistered from the bus: the statechart ends
//     A terminate request is taken in every state: a run under way is ended (feed to 0 and
//     calibrated, eTestFailed, the stored calibration untouched), the object leaves the bus and
//     waits there; its step token goes with the request's event.
//
// The completion of running is checked at the end of every entry inside it, so it follows
// every transition taken there. The statechart, the message receivers and every action run on
// the length measurement manager's thread, which also constructs the object; the bus slots
// run on the bus thread and only post events. The framework deletes the object when its
// statechart ends.
#pragma once

#include "actuators/FFYI/CMsgFFYCalibrate.h"
#include "actuators/FFYI/CMsgFFYMoveToPositionSteps.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/TCSI/CObservableReactive.h"

#include <cstdint>
#include <string>

class OMThread;
class OMState;

namespace IOPI
{
class IDigitalInput;
}

namespace LMSFum
{

class CLMSFumConfiguration;
class CSensitivityAdjust;

class CButtonHoleCalibration
    : public MSBI::CMsgHandler,
      public TCSI::CObservableReactive,
      public FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender,
      public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver,
      public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender,
      public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver
{
public:
    static constexpr const char* HANDLER_NAME = "CButtonHoleCalibration";
    static constexpr const char* CONDITION_SET = "LMS_ButtonHoleCalibration";
    static constexpr const char* COUNTER_NAME = "diLmsAbCounter";
    static constexpr int SRC_COMMAND_BUS_ID = 16;
    // Counts per move from which the counter has seen the movement.
    static constexpr uint32_t SIGNAL_COUNTS = 16;
    // The highest sensitivity the search and the stored calibration use.
    static constexpr uint32_t MAX_SEARCH_SENSITIVITY = 220;
    static constexpr uint32_t MIN_SEARCH_SENSITIVITY = 10;
    static constexpr uint32_t MAX_SWEEPS = 5;

    enum ECalibrationState : int32_t
    {
        eCS_InitSensitivity = 0,
        eCS_CoraseAdjustA = 1,
        eCS_FineAdjustA = 2,
        eCS_CoraseAdjustB = 3,
        eCS_FineAdjustB = 4,
    };

    // Made on the manager's thread, which it binds the statechart to.
    explicit CButtonHoleCalibration(OMThread* thread);
    ~CButtonHoleCalibration() override;

    void setConfiguration(CLMSFumConfiguration* configuration) { m_configuration = configuration; }
    void setSensitivityAdjust(CSensitivityAdjust* adjust) { m_adjust = adjust; }

    // Starts the statechart (idle), registers at the bus for the service commands, loads the
    // configuration, opens the counter and makes the channel parameters. A configuration that
    // does not load or a counter point that is missing or does not open fails the token,
    // naming it.
    void initialize(SYMI::CStepTokenPtr token);
    // Posts the terminate request with a copy of the token.
    void terminate(SYMI::CStepTokenPtr token);

    // MSBI::IMsgHandler, on the bus thread.
    const char* getName() const override { return HANDLER_NAME; }
    void dispatchMsg(MSBI::IMsg& message) override;
    void handle(MSBI::CMsgSrcCommand& message) override;
    void onUnsubscribed(bool done) override;

    using CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver::receive;
    using FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver::receive;
    void receive(const CCVI::CMsgCCVConditionSetResult& message) override;
    void receive(const FFYI::CMsgFFYWorkFeedStateChanged& message) override;

    // The search, one step at a time (used by the states).
    void adjustStep();
    // True when the search has found both channels.
    bool evaluateStep();
    // True when the counter moved by SIGNAL_COUNTS or more since the last look; a failed read
    // fails the run.
    bool hasSignal();

    ECalibrationState getCalibrationState() const { return m_calibrationState; }
    uint32_t getFinalSensitivityA() const { return m_finalSensitivityA; }
    uint32_t getFinalSensitivityB() const { return m_finalSensitivityB; }
    int32_t getStepSize() const { return m_stepSize; }
    bool isDone() const { return m_done; }
    bool isFailed() const { return m_failed; }
    // The corrected sensitivity that a found one is stored as: within 0..220.
    static uint32_t corrected(uint32_t found, int32_t correction);

private:
    void buildStates();
    void post(OMEvent* event, const char* name);
    void resetCalibration();
    void moveFeed(bool forward);
    void moveFeedTo(int32_t position);
    void calibrateFeed();
    void setStepperRange(int32_t min, int32_t max);
    void finishCalibration();
    void sendResponse(int32_t response);
    void fail(const std::string& reason);
    // Ends the run at the completion of running, when it is done or has failed.
    void completeRun();

    bool m_done = false;
    bool m_failed = false;
    ECalibrationState m_calibrationState = eCS_InitSensitivity;
    bool m_direction = true;
    uint32_t m_finalSensitivityA = 0;
    uint32_t m_finalSensitivityB = 0;
    uint32_t m_startSensitivityA = 0;
    uint32_t m_startSensitivityB = 0;
    uint32_t m_lastCounterValue = 0;
    int32_t m_maxA = 0;
    int32_t m_maxB = 0;
    uint32_t m_retries = 0;
    int32_t m_stepSize = 10;
    int32_t m_stepperRange = 10;
    PARI::CParameterHandle m_channelAParameter;
    PARI::CParameterHandle m_channelBParameter;
    CLMSFumConfiguration* m_configuration = nullptr;
    CSensitivityAdjust* m_adjust = nullptr;
    IOPI::IDigitalInput* m_counter = nullptr;
    OMState* m_idle = nullptr;
    OMState* m_rootCalibrating = nullptr;
};

} // namespace LMSFum
