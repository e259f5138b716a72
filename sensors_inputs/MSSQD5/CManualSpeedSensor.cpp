/*
 * Decides when the machine is asked to start, change speed, kick back or stop, from the pedal, the
 * slider and the buttons. The observers store the newest values here and trigger events; the
 * states answer with set messages, and the results that come back through receive move the states
 * on. Without a foot control, the button starts the machine and the slider alone sets the speed;
 * with one, the pedal takes part in both. The order of calls is createObservers,
 * readConfiguration, initialize; after that the states wait in inactive for a start message.
 */
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMState.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "sensors_inputs/MSSQD5/CChangeNeedleStopPosition.h"
#include "sensors_inputs/MSSQD5/CFootControlConnectObserver.h"
#include "sensors_inputs/MSSQD5/CFootControlSensorObserver.h"
#include "sensors_inputs/MSSQD5/CStartStopSensorObserver.h"
#include "sensors_inputs/MSSQD5/CVFMObserver.h"
#include "sensors_inputs/MSSQD5/MSSQD5TraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <limits>

namespace MSSQD5
{

namespace
{
// These numbers tell the timers apart and are not durations. The first is used by two states,
// which lie in separate branches and so are never active together.
constexpr uint16_t BUTTON_START_TIMEOUT = 1;
constexpr uint16_t INACTIVE_TIMEOUT = 2;
} // namespace

void CManualSpeedSensor::CConfiguration::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "IOPointFCConnect", ioPointFCConnect);
    SERI::declare(context, "IOPointFootControl", ioPointFootControl);
    SERI::declare(context, "WaitButtonStartMs", waitButtonStartMs);
    SERI::declare(context, "WaitInactiveMs", waitInactiveMs);
    SERI::declare(context, "PollingRateMs", pollingRateMs);
    SERI::declare(context, "WaitToggleStopMs", waitToggleStopMs);
}

CManualSpeedSensor::CManualSpeedSensor(OMThread* thread)
    : OMReactive(thread),
      m_parameterSet(std::make_unique<PARI::CPublicParamSetPacker>(PARAMETER_SET_NAME))
{
    setShouldDelete(false);
    // The handlers use the observers, which do not exist yet; createObservers must therefore run
    // before the behaviour is started.
    buildStates();
}

CManualSpeedSensor::~CManualSpeedSensor()
{
    cancelEvents();
}

void CManualSpeedSensor::buildStates()
{
    OMLeafState& inactive = root().leaf("inactive");
    OMOrState& active = root().orState("active");
    OMLeafState& start = active.leaf("start");
    OMLeafState& waitStopConnect = active.leaf("waitStopConnect");

    OMOrState& disconnected = active.orState("footControlDisconnected");
    OMLeafState& disconnectedWaitStop = disconnected.leaf("footControlDisconnected_waitStop");
    OMOrState& runDisconnect = disconnected.orState("runDisconnect");
    OMLeafState& stop = runDisconnect.leaf("stop");
    OMLeafState& buttonPressed = runDisconnect.leaf("buttonPressed");
    OMOrState& moving = runDisconnect.orState("moving");
    OMLeafState& run = moving.leaf("run");
    OMLeafState& waitStop = moving.leaf("waitStop");
    OMLeafState& kickback = runDisconnect.leaf("kickback");

    OMOrState& connected = active.orState("footControlConnected");
    OMLeafState& waitNullpass = connected.leaf("waitNullpass");
    OMLeafState& waitConnect = connected.leaf("waitConnect");
    OMOrState& runConnect = connected.orState("runConnect");
    OMOrState& testInactive = runConnect.orState("testInactive");
    OMLeafState& in = testInactive.leaf("in");
    OMLeafState& waitInactive = testInactive.leaf("waitInactive");
    OMLeafState& runConnectStop = runConnect.leaf("runConnect_stop");
    OMOrState& runConnectMoving = runConnect.orState("runConnect_moving");
    OMLeafState& waitStopFC = runConnectMoving.leaf("waitStopFC");
    OMLeafState& movingWaitStop = runConnectMoving.leaf("moving_waitStop");
    OMLeafState& movingRun = runConnectMoving.leaf("moving_run");
    OMLeafState& runConnectKickback = runConnect.leaf("runConnect_kickback");
    OMLeafState& buttonPressedNoFunction = runConnect.leaf("buttonPressedNoFunction");
    OMLeafState& runConnectButtonPressed = runConnect.leaf("runConnect_buttonPressed");
    // Both defaults are set by hand, because neither state is the first child of its parent. A
    // plain transition to runConnect thus ends in runConnect_stop, and one to runConnect_moving in
    // moving_run.
    runConnect.setDefault(runConnectStop);
    runConnectMoving.setDefault(movingRun);

    // The disconnected state's default depends on whether the machine stands.
    auto toDisconnected = [this, &runDisconnect, &disconnectedWaitStop] {
        // The target is chosen before the stop is sent. A machine that still runs leads to the
        // waiting state, where the buttons do nothing until a stop result arrives.
        transitionTo(isMachineStopped() ? static_cast<OMState&>(runDisconnect)
                                        : static_cast<OMState&>(disconnectedWaitStop),
                     [this] { sendStop(); });
    };
    // The handlers below copy this lambda, since the local variable is gone by the time they run.
    auto stopThen = [this](OMState& target) { transitionTo(target, [this] { sendStop(); }); };

    inactive.on<toMSSStart_CManualSpeedSensor_Event>(active);

    // Leaving active by a stop message switches the inputs off, whichever inner state was current.
    // A start message while already active restarts nothing and only sends an abort.
    active.onExit([this] { stopInputs(); })
        .on<toMSSStop_CManualSpeedSensor_Event>(inactive)
        .on<toMSSStart_CManualSpeedSensor_Event>([this] { sendAbort(); });

    // Polling the connection input reports its level once at the start, and that first report
    // picks the branch with or without a foot control.
    start.onEntry([this] { startInputs(); })
        .on<toMSS_FC_Disconnect_CManualSpeedSensor_Event>(toDisconnected)
        .on<toMSS_FC_Connect_CManualSpeedSensor_Event>(
            [stopThen, &waitStopConnect] { stopThen(waitStopConnect); });

    // This state is only passed through: the stop has been sent on the way in, and its entry moves
    // on to connected without waiting for the result.
    waitStopConnect.onEntry([this, &connected] { transitionTo(connected); });

    disconnected.on<toMSS_FC_Connect_CManualSpeedSensor_Event>(
        [stopThen, &waitStopConnect] { stopThen(waitStopConnect); });
    disconnectedWaitStop.on<toMSSResultStop_CManualSpeedSensor_Event>(runDisconnect)
        .on<toMSSResultStopNozero_CManualSpeedSensor_Event>(runDisconnect);

    // With no pedal its value is held at the maximum, so that the slider alone scales the speed.
    // For ranges of 0..255, slider 128 gives 128 * 255 * 100 / 65025 = 50.
    runDisconnect.onEntry([this] { setPedalToMax(); });
    stop.on<toMSSButtonPress_CManualSpeedSensor_Event>(buttonPressed)
        .on<toMSSKickbackButton_CManualSpeedSensor_Event>(kickback, [this] { sendKickback(); });
    // The button must be held for waitButtonStartMs before the machine starts; a shorter press
    // returns to stop and sends nothing.
    buttonPressed
        .timeout(
            BUTTON_START_TIMEOUT, [this] { return m_configuration.waitButtonStartMs; },
            [this, &moving] { transitionTo(moving, [this] { sendStartByButton(); }); })
        .on<toMSSButtonRelease_CManualSpeedSensor_Event>(stop);
    // These handlers serve both inner states, so a machine that stops by itself during run is
    // noticed as well as one that was asked to stop.
    moving.on<toMSSResultStop_CManualSpeedSensor_Event>(stop)
        .on<toMSSResultStopNozero_CManualSpeedSensor_Event>(stop);
    run.on<toMSSButtonPress_CManualSpeedSensor_Event>(waitStop, [this] { sendStop(); })
        .on<toMSSSliderChange_CManualSpeedSensor_Event>(run, [this] { sendChange(); });
    // The release sends the end of the kickback but stays in this state; only the stop result
    // leads out, so no new start is accepted before the kickback is over.
    kickback
        .on<toMSSKickbackButtonRelease_CManualSpeedSensor_Event>(kickback,
                                                                 [this] { sendKickbackEnd(); })
        .on<toMSSResultStop_CManualSpeedSensor_Event>(stop);

    // The pedal is polled only within this branch. Stopping on exit also makes the observer forget
    // its last class, so that the next entry gets a fresh report.
    connected.onEntry([this] { m_pedalObserver->startPolling(); })
        .onExit([this] { m_pedalObserver->stopPolling(); })
        .on<toMSS_FC_Disconnect_CManualSpeedSensor_Event>(toDisconnected);
    // A newly connected pedal must be reported inactive and then remain so for waitInactiveMs
    // before it can start anything. Another pedal class during that time begins the wait anew, so
    // plugging in a pressed pedal does not set the machine moving.
    waitNullpass.on<toMSS_FC_Inactive_CManualSpeedSensor_Event>(waitConnect);
    waitConnect
        .timeout(
            INACTIVE_TIMEOUT, [this] { return m_configuration.waitInactiveMs; },
            [this, &runConnect] { transitionTo(runConnect); })
        .on<toMSS_FC_Undefined_CManualSpeedSensor_Event>(waitNullpass)
        .on<toMSS_FC_Forward_CManualSpeedSensor_Event>(waitNullpass)
        .on<toMSS_FC_Kickback_CManualSpeedSensor_Event>(waitNullpass);

    // After a stop result of 0 the pedal has to be seen at rest before it can start the machine
    // again; otherwise a pedal still held down would restart it at once. The kickback button is
    // accepted meanwhile.
    testInactive.on<toMSS_FC_Inactive_CManualSpeedSensor_Event>(runConnectStop)
        .on<toMSSKickbackButton_CManualSpeedSensor_Event>(runConnectKickback,
                                                          [this] { sendKickback(); });
    in.onEntry([this, &runConnectStop, &waitInactive] {
        transitionTo(isFootControlInactive() ? static_cast<OMState&>(runConnectStop)
                                             : static_cast<OMState&>(waitInactive));
    });
    waitInactive.on<toMSS_FC_Undefined_CManualSpeedSensor_Event>(waitInactive)
        .on<toMSS_FC_Forward_CManualSpeedSensor_Event>(waitInactive)
        .on<toMSS_FC_Kickback_CManualSpeedSensor_Event>(waitInactive);

    // The button leads to a start only if a result with state 7 has enabled it; else it brings up
    // the message box. The pedal does not depend on that flag.
    runConnectStop
        .on<toMSSButtonPress_CManualSpeedSensor_Event>(
            [this, &runConnectButtonPressed, &buttonPressedNoFunction] {
                transitionTo(m_startButtonEnabled ? static_cast<OMState&>(runConnectButtonPressed)
                                                  : static_cast<OMState&>(buttonPressedNoFunction));
            })
        .on<toMSS_FC_Forward_CManualSpeedSensor_Event>(runConnectMoving,
                                                       [this] { sendStartByFootControl(); })
        .on<toMSS_FC_Kickback_CManualSpeedSensor_Event>(runConnectKickback,
                                                        [this] { sendKickback(); })
        .on<toMSSKickbackButton_CManualSpeedSensor_Event>(runConnectKickback,
                                                          [this] { sendKickback(); });

    // Result 8 normally goes straight to runConnect_stop. After a stop by button, moving_waitStop
    // handles it itself and goes through the pedal test, because the pedal may still be down.
    runConnectMoving.on<toMSSResultStop_CManualSpeedSensor_Event>(testInactive)
        .on<toMSSResultStopNozero_CManualSpeedSensor_Event>(runConnectStop);
    // Pressing the pedal forward again before the stop result arrives resumes with a change
    // message, not a new start. sendStop has set the stored speed to 0, so any computed speed
    // above 0 counts as changed.
    waitStopFC.onEntry([this] { sendStop(); })
        .on<toMSS_FC_Forward_CManualSpeedSensor_Event>(movingRun, [this] { sendChange(); });
    movingWaitStop.on<toMSSResultStopNozero_CManualSpeedSensor_Event>(testInactive);
    // The button stops the machine however it was started. After a start by button, a forward
    // report from the pedal takes over the speed, while any other pedal report stops the machine.
    movingRun.on<toMSSButtonPress_CManualSpeedSensor_Event>(movingWaitStop, [this] { sendStop(); })
        .on<toMSS_FC_Forward_CManualSpeedSensor_Event>(movingRun, [this] { sendChange(); })
        .on<toMSSSliderChange_CManualSpeedSensor_Event>(movingRun, [this] { sendChange(); })
        .on<toMSS_FC_Undefined_CManualSpeedSensor_Event>(waitStopFC)
        .on<toMSS_FC_Kickback_CManualSpeedSensor_Event>(waitStopFC)
        .on<toMSS_FC_Inactive_CManualSpeedSensor_Event>(waitStopFC);

    runConnectKickback
        .on<toMSSKickbackButtonRelease_CManualSpeedSensor_Event>(runConnectKickback,
                                                                 [this] { sendKickbackEnd(); })
        .on<toMSS_FC_Inactive_CManualSpeedSensor_Event>(runConnectKickback,
                                                        [this] { sendKickbackEnd(); })
        .on<toMSSResultStop_CManualSpeedSensor_Event>(runConnectStop);

    buttonPressedNoFunction
        .onEntry([this] {
            // The id is kept because the exit action needs it to close this same box, which stays
            // open until the button is released or the state is left otherwise.
            m_messageBoxId = static_cast<int32_t>(m_boxShowSender.send(0, std::string(BOX_TEXT)));
        })
        .onExit([this] { m_boxCloseSender.send(m_messageBoxId); })
        .on<toMSSButtonRelease_CManualSpeedSensor_Event>(runConnectStop);

    runConnectButtonPressed
        .timeout(
            BUTTON_START_TIMEOUT, [this] { return m_configuration.waitButtonStartMs; },
            [this, &runConnectMoving] {
                transitionTo(runConnectMoving, [this] {
                    // The resting pedal has left the value 0, which would make the start speed 0.
                    // Raising it must come before the start is computed, so that the slider alone
                    // decides.
                    setPedalToMax();
                    sendStartByButton();
                });
            })
        .on<toMSSButtonRelease_CManualSpeedSensor_Event>(runConnectStop);
}

bool CManualSpeedSensor::startBehavior()
{
    TCSI_ASSERT_TEXT(!MSGI::IThreadDirectory::isFrameworkMainThread(OMReactive::getThread()),
                     "foot control on the framework's main thread");
    return OMReactive::startBehavior();
}

// The observers get the thread the states run on. The values they store here are also read by the
// state actions, and this code takes no lock around them, so another thread must not be used.
void CManualSpeedSensor::createObservers()
{
    OMThread* thread = OMReactive::getThread();
    m_connectObserver = std::make_unique<CFootControlConnectObserver>(*this, thread);
    m_pedalObserver = std::make_unique<CFootControlSensorObserver>(*this, thread);
    m_startStopObserver =
        std::make_unique<CVFMObserver>(START_STOP_ON, START_STOP_OFF, *this, thread);
    m_sliderObserver = std::make_unique<CStartStopSensorObserver>(*this, thread);
    m_kickbackObserver = std::make_unique<CVFMObserver>(KICKBACK_ON, KICKBACK_OFF, *this, thread);
    m_toggler = std::make_unique<CChangeNeedleStopPosition>(thread);
}

// Goes on after a failure, so that one run traces every refusal, and returns false if any step but
// the parameter set failed. The rates and the hold time must be handed over before initialize
// makes the pollers.
bool CManualSpeedSensor::readConfiguration()
{
    TCSI_ASSERT_TEXT(m_pedalObserver != nullptr, "foot control configured before its observers");
    // A set that cannot be read leaves the slider uncorrected: said, not fatal, as for every
    // owner of a damaged set.
    if (!m_parameterSet->initialize())
        MSSQD5::trace(TCSI::eError,
                      std::string("parameter set ") + PARAMETER_SET_NAME + " could not be loaded");
    bool ok = m_pedalObserver->loadConfiguration();
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(&m_configuration))
    {
        MSSQD5::trace(TCSI::eError,
                      std::string(CConfiguration::CLASS_NAME) + " could not be loaded");
        ok = false;
    }
    // The call stands before "&& ok", since the other way round an earlier failure would skip the
    // lookup and its trace.
    ok = m_connectObserver->setIOPoint(m_configuration.ioPointFCConnect) && ok;
    ok = m_pedalObserver->setIOPoint(m_configuration.ioPointFootControl) && ok;
    m_connectObserver->setPollingRate(m_configuration.pollingRateMs);
    m_pedalObserver->setPollingRate(m_configuration.pollingRateMs);
    m_sliderObserver->setPollingRate(m_configuration.pollingRateMs);
    m_toggler->setHoldTime(m_configuration.waitToggleStopMs);
    return ok;
}

// The ranges can be checked only once the points are known, and the states start only after that
// check, so computeSpeedValue never runs with a divisor that was refused. A refusal fails the
// token and leaves the behaviour unstarted.
void CManualSpeedSensor::initialize(SYMI::CStepTokenPtr token)
{
    m_connectObserver->initialize(token);
    m_pedalObserver->initialize(token);
    m_sliderObserver->initialize(token);
    // The slider's point is resolved by its initialisation; a refused one failed the token.
    if (!m_sliderObserver->hasPoint())
        return;
    const std::string refusal = checkSpeedDivisor();
    if (!refusal.empty())
    {
        MSSQD5::trace(TCSI::eError, std::string(CConfiguration::CLASS_NAME) + ": " + refusal);
        token.get()->fail();
        return;
    }
    TCSI_ASSERT_TEXT(startBehavior(), "the foot control's behaviour did not start");
    TCSI_ASSERT_TEXT(m_toggler->startBehavior(), "the needle stop toggler did not start");
    m_sliderObserver->setParameterSet(m_parameterSet.get());
}

// Computed with a sign, so that a negative result is seen as such and does not wrap to a large
// positive one. A pedal range of 10..20 and a slider minimum of 50 give 400 - 500 = -100, which is
// refused.
std::string CManualSpeedSensor::checkSpeedDivisor() const
{
    const uint32_t pmin = m_pedalObserver->getRangeMin();
    const uint32_t pmax = m_pedalObserver->getRangeMax();
    const uint32_t smin = m_sliderObserver->getRangeMin();
    const int64_t divisor = static_cast<int64_t>(pmax) * pmax - static_cast<int64_t>(pmin) * smin;
    if (divisor > 0)
        return {};
    return "points \"" + m_configuration.ioPointFootControl + "\" (range " + std::to_string(pmin) +
           ".." + std::to_string(pmax) + ") and \"" + CStartStopSensorObserver::POINT_NAME +
           "\" (range " + std::to_string(smin) + ".." +
           std::to_string(m_sliderObserver->getRangeMax()) +
           ") make the speed divisor Pmax x Pmax - Pmin x Smin " + std::to_string(divisor) +
           "; it must be above 0";
}

// Multiplies slider and pedal into one speed. With both ranges 0..255 the divisor is 65025: both
// at 255 give 100, and slider 255 with pedal 127 gives 3238500 / 65025 = 49, rounded down. A
// result beyond 32 bits is capped instead of cut off.
uint32_t CManualSpeedSensor::computeSpeedValue() const
{
    const uint64_t pmax = m_pedalObserver->getRangeMax();
    const uint64_t divisor =
        pmax * pmax - uint64_t{m_pedalObserver->getRangeMin()} * m_sliderObserver->getRangeMin();
    // Wide, so that a large range cannot wrap the product; within 32 bits the result is the
    // same. The divisor was checked at initialisation.
    const uint64_t value = uint64_t{m_sliderValue} * m_pedalValue * 100 / divisor;
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

void CManualSpeedSensor::setFootControlState(uint32_t value, int32_t footControlClass)
{
    // Value and class are stored before the event is triggered, because the actions it starts
    // compute the speed from them.
    m_pedalValue = value;
    m_footControlClass = footControlClass;
    switch (footControlClass)
    {
    case -1:
        toMSS_FC_Undefined();
        break;
    case 0:
        toMSS_FC_Inactive();
        break;
    case 2:
        toMSS_FC_Kickback();
        break;
    case 3:
        toMSS_FC_Forward();
        break;
    default:
        break;
    }
}

// Until the pedal reports a reading its value stands at the range minimum; without a foot control
// it stands at the maximum, which takes the pedal out of the speed.
void CManualSpeedSensor::setFootControlConnected(bool connected)
{
    if (connected)
    {
        toMSS_FC_Connect();
        m_pedalValue = m_pedalObserver->getRangeMin();
    }
    else
    {
        toMSS_FC_Disconnect();
        setPedalToMax();
    }
}

// The value is stored in every state, but a change message follows only while the machine runs;
// otherwise the next start uses it.
void CManualSpeedSensor::setSliderValue(uint32_t value)
{
    m_sliderValue = value;
    toMSSSliderChange();
}

void CManualSpeedSensor::onVirtualFunction(int32_t functionCode)
{
    switch (functionCode)
    {
    case KICKBACK_ON:
        // The kickback is begun and ended on the press alone, so holding the button does not
        // prolong it. The real release matters only to the toggler, which times how long the
        // button is held.
        toMSSKickbackButton();
        m_toggler->toButtonPressed();
        toMSSKickbackButtonRelease();
        break;
    case KICKBACK_OFF:
        m_toggler->toButtonReleased();
        break;
    case START_STOP_ON:
        toMSSButtonPress();
        break;
    case START_STOP_OFF:
        toMSSButtonRelease();
        break;
    default:
        break;
    }
}

// Handles a result in two steps. States -1, 0, 1, 2 and 8 count only if the id is not above the
// last stored serial: with serial 12 stored, answers to 11 and 12 are used and one to 13 is
// ignored. States 4, 5 and 7 switch the foot control on or off whatever their id.
void CManualSpeedSensor::receive(const MSSI::CMsgMSSResult& message)
{
    const int32_t state = message.getState();
    // An answer to a set message sent after the last one stored here is not ours to act on.
    if (m_lastSetSerial >= message.getId())
    {
        m_lastResultState = state;
        switch (state)
        {
        case -1:
            toMSSResultAbort();
            break;
        case 0:
            toMSSResultStop();
            break;
        case 1:
        case 2:
            toMSSResultStart();
            break;
        case 8:
            toMSSResultStopNozero();
            break;
        default:
            break;
        }
    }
    switch (state)
    {
    case 4:
        // Leaves the start button as it was, whereas state 7 below enables it and state 5 disables
        // it.
        toMSSStart();
        break;
    case 5:
        m_startButtonEnabled = false;
        toMSSStop();
        break;
    case 7:
        m_startButtonEnabled = true;
        toMSSStart();
        break;
    default:
        break;
    }
}

// Remembers the serial number for the test in receive. Messages whose answers are to move the
// states must be sent through here.
void CManualSpeedSensor::sendStored(int32_t state, uint32_t value)
{
    const uint32_t serial = m_setSender.send(state, value);
    TCSI_ASSERT_TEXT(serial != 0, "a set message of the foot control got no serial number");
    m_lastSetSerial = static_cast<int32_t>(serial);
}

void CManualSpeedSensor::sendStop()
{
    // The stored speed follows what was last sent, so that sendChange compares against the right
    // value.
    m_speedValue = 0;
    sendStored(0, 0);
}

void CManualSpeedSensor::sendStartByFootControl()
{
    m_speedValue = computeSpeedValue();
    sendStored(1, m_speedValue);
}

void CManualSpeedSensor::sendStartByButton()
{
    m_speedValue = computeSpeedValue();
    sendStored(2, m_speedValue);
}

// Sends only if the rounded speed differs. With ranges 0..255 and the pedal at 255, sliders 128
// and 129 both give 50, so that step sends nothing.
void CManualSpeedSensor::sendChange()
{
    const uint32_t value = computeSpeedValue();
    if (value == m_speedValue)
        return;
    m_speedValue = value;
    sendStored(3, m_speedValue);
}

// State 6 serves both ends of a kickback: value 1 begins it and value 0, from sendKickbackEnd,
// ends it.
void CManualSpeedSensor::sendKickback()
{
    m_speedValue = 1;
    sendStored(6, 1);
}

void CManualSpeedSensor::sendKickbackEnd()
{
    m_speedValue = 0;
    sendStored(6, 0);
}

void CManualSpeedSensor::sendAbort()
{
    // Sent without storing the serial or touching the speed, so the answers still awaited for the
    // last stored message remain valid.
    static_cast<void>(m_setSender.send(-1, m_speedValue));
}

// The pedal observer is left out here, because the connected state starts and stops its polling.
// An input added here must also be ended in stopInputs, or it would go on reporting while the foot
// control is inactive.
void CManualSpeedSensor::startInputs()
{
    m_startStopObserver->registerObserver();
    m_sliderObserver->startPolling();
    m_connectObserver->startPolling();
    m_kickbackObserver->registerObserver();
}

void CManualSpeedSensor::stopInputs()
{
    m_startStopObserver->unregisterObserver();
    m_sliderObserver->stopPolling();
    m_connectObserver->stopPolling();
    m_kickbackObserver->unregisterObserver();
}

void CManualSpeedSensor::setPedalToMax()
{
    m_pedalValue = m_pedalObserver->getRangeMax();
}

// The triggered operations.
#define MSSQD5_MSS_TRIGGER(name)                                                                   \
    void CManualSpeedSensor::name()                                                                \
    {                                                                                              \
        static_cast<void>(triggerEvent(new name##_CManualSpeedSensor_Event()));                    \
    }
// The macro builds the event type from the method's name, so a name added here needs an event
// struct with the matching suffix, and a handler in buildStates to have an effect.
MSSQD5_MSS_TRIGGER(toMSSButtonPress)
MSSQD5_MSS_TRIGGER(toMSSButtonRelease)
MSSQD5_MSS_TRIGGER(toMSSKickbackButton)
MSSQD5_MSS_TRIGGER(toMSSKickbackButtonRelease)
MSSQD5_MSS_TRIGGER(toMSSResultAbort)
MSSQD5_MSS_TRIGGER(toMSSResultStart)
MSSQD5_MSS_TRIGGER(toMSSResultStop)
MSSQD5_MSS_TRIGGER(toMSSResultStopNozero)
MSSQD5_MSS_TRIGGER(toMSSSliderChange)
MSSQD5_MSS_TRIGGER(toMSSStart)
MSSQD5_MSS_TRIGGER(toMSSStop)
MSSQD5_MSS_TRIGGER(toMSS_FC_Connect)
MSSQD5_MSS_TRIGGER(toMSS_FC_Disconnect)
MSSQD5_MSS_TRIGGER(toMSS_FC_Forward)
MSSQD5_MSS_TRIGGER(toMSS_FC_Inactive)
MSSQD5_MSS_TRIGGER(toMSS_FC_Kickback)
MSSQD5_MSS_TRIGGER(toMSS_FC_KickbackEnd)
MSSQD5_MSS_TRIGGER(toMSS_FC_Undefined)
#undef MSSQD5_MSS_TRIGGER

} // namespace MSSQD5
