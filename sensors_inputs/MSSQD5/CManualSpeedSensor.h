// The foot control: the pedal, its connection, the start/stop slider, the start/stop and
// kickback buttons, turned into start, speed and stop demands for the upper shaft control
// (MSSI::CMsgMSSSet), which answers with MSSI::CMsgMSSResult and switches the foot control on
// (result 4 or 7) and off (5). Without a foot control plugged in, the start/stop button starts the
// machine at the slider's speed; with one, the pedal starts and stops it and the speed is pedal
// times slider.
//
//     ROOT
//       inactive (default)          Start -> active
//       active                      Stop -> inactive; Start: abort (internal)
//         start (default)           FC_Disconnect: stop -> footControlDisconnected
//                                   FC_Connect: stop -> waitStopConnect
//         waitStopConnect           -> footControlConnected at once
//         footControlDisconnected   FC_Connect: stop -> waitStopConnect
//                                   (entered in runDisconnect when the machine is stopped,
//                                   otherwise in footControlDisconnected_waitStop)
//           footControlDisconnected_waitStop   ResultStop, ResultStopNozero -> runDisconnect
//           runDisconnect           (entry: pedal value := pedal maximum)
//             stop (default)        ButtonPress -> buttonPressed
//                                   KickbackButton: kickback -> kickback
//             buttonPressed         WaitButtonStartMs: start by the button -> moving
//                                   ButtonRelease -> stop
//             moving                ResultStop, ResultStopNozero -> stop
//               run (default)       ButtonPress: stop -> waitStop; SliderChange: change, again
//               waitStop
//             kickback              KickbackButtonRelease: kickback end, again
//                                   ResultStop -> stop
//         footControlConnected      (entry/exit: pedal polling on/off)
//                                   FC_Disconnect: stop -> footControlDisconnected
//           waitNullpass (default)  FC_Inactive -> waitConnect
//           waitConnect             WaitInactiveMs -> runConnect
//                                   FC_Undefined, FC_Forward, FC_Kickback -> waitNullpass
//           runConnect
//             testInactive          FC_Inactive -> runConnect_stop
//                                   KickbackButton: kickback -> runConnect_kickback
//               in (default)        at once: foot control inactive -> runConnect_stop,
//                                   otherwise -> waitInactive
//               waitInactive        FC_Undefined, FC_Forward, FC_Kickback -> again
//             runConnect_stop (default)
//                                   ButtonPress: start button enabled -> runConnect_buttonPressed,
//                                   otherwise -> buttonPressedNoFunction
//                                   FC_Forward: start by the foot control -> runConnect_moving
//                                   FC_Kickback, KickbackButton: kickback -> runConnect_kickback
//             runConnect_moving     ResultStop -> testInactive
//                                   ResultStopNozero -> runConnect_stop
//               moving_run (default)  ButtonPress: stop -> moving_waitStop
//                                   FC_Forward, SliderChange: change, again
//                                   FC_Undefined, FC_Kickback, FC_Inactive -> waitStopFC
//               waitStopFC          (entry: stop) FC_Forward: change -> moving_run
//               moving_waitStop     ResultStopNozero -> testInactive
//             runConnect_kickback   KickbackButtonRelease, FC_Inactive: kickback end, again
//                                   ResultStop -> runConnect_stop
//             buttonPressedNoFunction  (entry: box "Footcontrol connected"; exit: close it)
//                                   ButtonRelease -> runConnect_stop
//             runConnect_buttonPressed WaitButtonStartMs: pedal value := pedal maximum, start
//                                   by the button -> runConnect_moving
//                                   ButtonRelease -> runConnect_stop
//
// Entering `start` registers the two buttons and starts slider and connection polling; leaving
// `active` undoes it. The companions (nested below, each in its own files) read the inputs and
// call the IManualSpeedSensorInputs operations, which hand the statechart its events at once.
// Everything of the foot control runs on its subsystem manager's thread "MSS".
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSQD5/IManualSpeedSensorInputs.h"
#include "serialisation/SERI/IComplexType.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxClose.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace MSSQD5
{

// The statechart's events, handed over synchronously by its triggered operations.
#define MSSQD5_MSS_EVENT(name, id)                                                                 \
    struct name##_CManualSpeedSensor_Event : OMEventOf<id>                                         \
    {                                                                                              \
    };
MSSQD5_MSS_EVENT(toMSSButtonPress, 31000)
MSSQD5_MSS_EVENT(toMSSButtonRelease, 31001)
MSSQD5_MSS_EVENT(toMSSKickbackButton, 31002)
MSSQD5_MSS_EVENT(toMSSKickbackButtonRelease, 31003)
MSSQD5_MSS_EVENT(toMSSResultAbort, 31004)
MSSQD5_MSS_EVENT(toMSSResultStart, 31005)
MSSQD5_MSS_EVENT(toMSSResultStop, 31006)
MSSQD5_MSS_EVENT(toMSSResultStopNozero, 31007)
MSSQD5_MSS_EVENT(toMSSSliderChange, 31008)
MSSQD5_MSS_EVENT(toMSSStart, 31009)
MSSQD5_MSS_EVENT(toMSSStop, 31010)
MSSQD5_MSS_EVENT(toMSS_FC_Connect, 31011)
MSSQD5_MSS_EVENT(toMSS_FC_Disconnect, 31012)
MSSQD5_MSS_EVENT(toMSS_FC_Forward, 31013)
MSSQD5_MSS_EVENT(toMSS_FC_Inactive, 31014)
MSSQD5_MSS_EVENT(toMSS_FC_Kickback, 31015)
MSSQD5_MSS_EVENT(toMSS_FC_KickbackEnd, 31016)
MSSQD5_MSS_EVENT(toMSS_FC_Undefined, 31017)
#undef MSSQD5_MSS_EVENT

class CManualSpeedSensor : public OMReactive,
                           public IManualSpeedSensorInputs,
                           public MSSI::CMsgMSSResult::CMsgMSSResultReceiver
{
public:
    class CFootControlSensorObserver;
    class CFootControlConnectObserver;
    class CStartStopSensorObserver;
    class CVFMObserver;
    class CChangeNeedleStopPosition;

    // The configuration object "MSS_ManualSpeedSensor" (version 1): which points to read and
    // the times of the statechart and its companions.
    class CConfiguration : public SERI::IComplexType
    {
    public:
        static constexpr const char* CLASS_NAME = "MSS_ManualSpeedSensor";

        using SERI::IComplexType::getName;
        const char* getName() const override { return CLASS_NAME; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }
        int32_t getVersion() const override { return 1; }

        std::string ioPointFCConnect;
        std::string ioPointFootControl;
        uint32_t waitButtonStartMs = 2000;
        uint32_t waitInactiveMs = 500;
        uint32_t pollingRateMs = 200;
        uint32_t waitToggleStopMs = 2000;

    private:
        uint16_t m_objectId = 1; // the one stored object of the class
    };

    static constexpr const char* PARAMETER_SET_NAME = "SRC_CALIBRATION_SSU";
    static constexpr const char* BOX_TEXT = "Footcontrol connected";
    // The virtual functions of the two buttons.
    static constexpr int32_t KICKBACK_ON = 30;
    static constexpr int32_t KICKBACK_OFF = 31;
    static constexpr int32_t START_STOP_ON = 32;
    static constexpr int32_t START_STOP_OFF = 33;

    // Builds the parts, the configuration's defaults and the state tree on the thread; polls
    // nothing yet.
    explicit CManualSpeedSensor(OMThread* thread);
    // Deletes the companions and the parameter set.
    ~CManualSpeedSensor() override;

    // On the framework's main thread: broken invariant.
    bool startBehavior() override;

    // The life cycle, in the system manager's phases (each on the statechart's thread).
    // Resolve relations: makes the companions.
    void createObservers();
    // Read configuration: the parameter set, the pedal's and the own configuration, the points
    // and the times. False (traced) when a configuration could not be loaded or a point was
    // refused; every load is tried. A set that cannot be read is traced only.
    bool readConfiguration();
    // Initialise: the companions' pollers (each with a copy of the token), the check of the
    // speed divisor against the points' ranges (a divisor of 0 or less fails the token), then the
    // behaviour (resting in `inactive`) and the toggler's.
    void initialize(SYMI::CStepTokenPtr token);

    // IManualSpeedSensorInputs.
    void setFootControlState(uint32_t value, int32_t footControlClass) override;
    void setFootControlConnected(bool connected) override;
    void setSliderValue(uint32_t value) override;
    void onVirtualFunction(int32_t functionCode) override;

    using MSSI::CMsgMSSResult::CMsgMSSResultReceiver::receive;
    void receive(const MSSI::CMsgMSSResult& message) override;

    // The triggered operations: each hands its event to the statechart at once.
    void toMSSButtonPress();
    void toMSSButtonRelease();
    void toMSSKickbackButton();
    void toMSSKickbackButtonRelease();
    void toMSSResultAbort();
    void toMSSResultStart();
    void toMSSResultStop();
    void toMSSResultStopNozero();
    void toMSSSliderChange();
    void toMSSStart();
    void toMSSStop();
    void toMSS_FC_Connect();
    void toMSS_FC_Disconnect();
    void toMSS_FC_Forward();
    void toMSS_FC_Inactive();
    void toMSS_FC_Kickback();
    void toMSS_FC_KickbackEnd();
    void toMSS_FC_Undefined();

    // slider x pedal x 100 / (Pmax x Pmax - Pmin x Smin), the points' ranges read now.
    uint32_t computeSpeedValue() const;

private:
    void buildStates();
    // The boot's check that the speed's divisor is above 0; empty when it is.
    std::string checkSpeedDivisor() const;

    // Guards.
    bool isMachineStopped() const { return m_lastResultState == 0 || m_lastResultState == 8; }
    bool isFootControlInactive() const { return m_footControlClass == 0; }

    // The send actions.
    void sendStored(int32_t state, uint32_t value);
    void sendStop();
    void sendStartByFootControl();
    void sendStartByButton();
    void sendChange();
    void sendKickback();
    void sendKickbackEnd();
    void sendAbort();

    void startInputs();
    void stopInputs();
    void setPedalToMax();

    MSSI::CMsgMSSSet::CMsgMSSSetSender m_setSender;
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender m_boxShowSender;
    UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseSender m_boxCloseSender;
    CConfiguration m_configuration;

    uint32_t m_pedalValue = 0;
    int32_t m_lastSetSerial = 0;
    int32_t m_footControlClass = -1;
    uint32_t m_speedValue = 0;
    uint32_t m_sliderValue = 0;
    int32_t m_lastResultState = 0;
    int32_t m_messageBoxId = 0;
    bool m_startButtonEnabled = false;

    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
    std::unique_ptr<CChangeNeedleStopPosition> m_toggler;
    std::unique_ptr<CFootControlConnectObserver> m_connectObserver;
    std::unique_ptr<CFootControlSensorObserver> m_pedalObserver;
    std::unique_ptr<CVFMObserver> m_startStopObserver;
    std::unique_ptr<CStartStopSensorObserver> m_sliderObserver;
    std::unique_ptr<CVFMObserver> m_kickbackObserver;
};

} // namespace MSSQD5
