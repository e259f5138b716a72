/*
 * Runs the sensor test as a statechart whose steps are foot commands handed to m_runner. The
 * commands report back through the IZLTFootCB methods, which only post events; the handlers set up
 * in buildStates() then choose the next command. Readings pass through processXYData() into the
 * sums and the direction, and publishResults() sends what changed. The runner and the three
 * command objects have to be set before evASLDoStart is handled, because switchLed(), getLed() and
 * getXYData() assert them.
 */
#include "stitch_regulator/ASL/CTestZltSensor.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMFinalState.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/ASLTraceZone.h"
#include "stitch_regulator/ASL/CAckCommands.h"
#include "stitch_regulator/ASL/CCommandRunner.h"
#include "stitch_regulator/ASL/CZltQueries.h"
#include "stitch_regulator/ASL/CZltVersions.h"

#include <cmath>

namespace ASL
{

namespace
{

constexpr double kSensorTestPi = 3.1415926535;
constexpr uint16_t kXYDataTimeoutId = 1;

// Half of kSensorTestPi gives 90.
double sensorDegrees(double radians)
{
    return radians * 360.0 / (2.0 * kSensorTestPi);
}

} // namespace

CTestZltSensor::CTestZltSensor(OMThread* thread, CZLTReader& reader, CZLTWriter& writer)
    : OMReactive(thread), CZltCommand(reader, writer)
{
    TCSI_ASSERT(thread != nullptr);
    // Owned by the controller: reaching the last state does not delete it.
    setShouldDelete(false);
    buildStates();
}

CTestZltSensor::~CTestZltSensor()
{
    cancelEvents();
}

// A handler on an outer state also serves its inner states, unless the inner state handles the
// same event itself. settingLed_stopping and stopping depend on this: they take evASLCommandDone
// and evASLLedIsOn before their parents do, which would otherwise carry on with the test.
void CTestZltSensor::buildStates()
{
    OMOrState& working = root().orState("working");
    OMOrState& testZltSensorIdle = working.orState("testZltSensorIdle");
    OMLeafState& idle = testZltSensorIdle.leaf("idle");
    OMLeafState& sendingCommandFailed = testZltSensorIdle.leaf("sendingCommandFailed");
    OMOrState& switchingLedOn = working.orState("switchingLedOn");
    OMOrState& settingLed = switchingLedOn.orState("settingLed");
    OMLeafState& settingLedRunning = settingLed.leaf("settingLed_running");
    OMLeafState& settingLedStopping = settingLed.leaf("settingLed_stopping");
    OMOrState& checkingLedOn = switchingLedOn.orState("checkingLedOn");
    OMLeafState& running = checkingLedOn.leaf("running");
    OMLeafState& stopping = checkingLedOn.leaf("stopping");
    OMOrState& testRunning = working.orState("testRunning");
    OMLeafState& gettingXYData = testRunning.leaf("gettingXYData");
    OMLeafState& waiting = testRunning.leaf("waiting");
    OMLeafState& waitForCmdExecution = testRunning.leaf("waitForCmdExecution");
    OMOrState& switchingLedOff = working.orState("switchingLedOff");
    OMLeafState& resettingLed = switchingLedOff.leaf("resettingLed");
    OMLeafState& checkingLedOff = switchingLedOff.leaf("checkingLedOff");
    OMFinalState& terminationPrepared = root().finalState("terminationPrepared");
    (void)idle;
    (void)settingLedRunning;
    (void)running;

    const auto toFailed = [&sendingCommandFailed](OMState& state) {
        state.on<evASLCommandFailed>(sendingCommandFailed);
        state.on<evASLCommandTimeout>(sendingCommandFailed);
    };
    // Used on each way into switchingLedOff. It zeroes the count first, so requests spent on
    // switching on do not reduce those left for switching off.
    const auto switchOff = [this] {
        m_ledAttempts = 0;
        switchLed(false);
    };

    working.on<evASLDoPrepareTerminate>(terminationPrepared);

    testZltSensorIdle.on<evASLDoStart>(switchingLedOn);
    testZltSensorIdle.on<evASLDoStopTestZltSensor>([this] { sendCommandDone(); });
    // sendingCommandFailed lies inside testZltSensorIdle, so a start or stop request is still
    // answered after a failed run.
    toFailed(testZltSensorIdle);
    sendingCommandFailed.onEntry([this] { sendCommandFailed(); });

    switchingLedOn.onEntry([this] {
        m_ledAttempts = 0;
        switchLed(true);
    });
    settingLed.on<evASLCommandDone>(checkingLedOn, [this] { getLed(); });
    toFailed(settingLed);
    // A stop does not interrupt the LED command under way; the stopping state waits for its report
    // and only then asks for the LED to go off.
    settingLedRunning.on<evASLDoStopTestZltSensor>(settingLedStopping);
    settingLedStopping.on<evASLCommandDone>(switchingLedOff, switchOff);
    // The retry goes to settingLed, inside switchingLedOn, so the entry action that zeroes
    // m_ledAttempts does not run again and the count can reach its limit.
    checkingLedOn.on<evASLLedIsOn>([this, &testRunning, &settingLed](evASLLedIsOn& e) {
        if (e.on)
            transitionTo(testRunning);
        else
            transitionTo(settingLed, [this] { switchLed(true); });
    });
    toFailed(checkingLedOn);
    running.on<evASLDoStopTestZltSensor>(stopping);
    // The reported LED state is not looked at here: the LED is switched off either way.
    stopping.on<evASLLedIsOn>(switchingLedOff, switchOff);

    // Runs once per series. Moves between gettingXYData and waiting stay inside testRunning, so
    // the sums carry over from one reading to the next.
    testRunning.onEntry([this] {
        if (m_getXYData != nullptr)
            m_getXYData->reset();
        clearResults();
        announceSeries();
        getXYData();
    });
    testRunning.on<evASLCommandTimeout>(sendingCommandFailed);
    gettingXYData.on<evASLxyDataIs>(waiting, [this](evASLxyDataIs& e) {
        processXYData(e.x, e.y);
        publishResults();
    });
    gettingXYData.on<evASLDoStopTestZltSensor>(waitForCmdExecution);
    toFailed(gettingXYData);
    // The wait begins after a reading has been processed, so two requests lie getXYDataTime plus
    // the duration of the command apart.
    waiting.timeout(
        kXYDataTimeoutId, [this] { return m_config.getXYDataTime; },
        [this, &gettingXYData] { transitionTo(gettingXYData, [this] { getXYData(); }); });
    waiting.on<evASLDoStopTestZltSensor>(switchingLedOff, switchOff);
    toFailed(waiting);
    // The reading that was under way when the stop came is dropped: it is neither summed nor
    // published.
    waitForCmdExecution.on<evASLxyDataIs>(switchingLedOff, switchOff);
    // Only the failure needs a handler here; the timeout is taken by testRunning.
    waitForCmdExecution.on<evASLCommandFailed>(sendingCommandFailed);

    // switchingLedOff is entered only by transitions that sent the first switch-off request.
    resettingLed.on<evASLCommandDone>(checkingLedOff, [this] { getLed(); });
    toFailed(resettingLed);
    // Success is reported only once the foot has confirmed that the LED is off. Until then each
    // further request counts towards MAX_LED_ATTEMPTS.
    checkingLedOff.on<evASLLedIsOn>([this, &resettingLed, &idle](evASLLedIsOn& e) {
        if (e.on)
            transitionTo(resettingLed, [this] { switchLed(false); });
        else
            transitionTo(idle, [this] { sendCommandDone(); });
    });
    toFailed(checkingLedOff);
}

void CTestZltSensor::post(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!OMReactive::send(event))
        TCSI_ASSERT_TEXT(isTerminated(), "the sensor test's queue refused an event");
}

void CTestZltSensor::start(const SYMI::CStepTokenPtr& token)
{
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CTestZltSensor::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoPrepareTerminate(token));
}

void CTestZltSensor::stopTest(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoStopTestZltSensor(token));
}

void CTestZltSensor::startTest()
{
    // Set before the event is posted, so it is in place when the first reading arrives. During a
    // run evASLDoStart has no handler, yet the flag still makes the next enabled publishResults()
    // start the values again.
    m_resetRequested = true;
    post(new evASLDoStart);
}

void CTestZltSensor::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ZLT_GETXYDATA_TIME", m_config.getXYDataTime);
    SERI::declare(context, "ZLT_ANGLE", m_config.angle);
}

void CTestZltSensor::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    // Nothing is sent to the foot here; the command begun now is ended later by succeed() or
    // fail(), when the statechart reaches its result.
    begin(callback, executor);
    post(new evASLCommandDone);
}

void CTestZltSensor::checkReply()
{
    // The test itself reads nothing from the foot; an acknowledgement ends a run.
    succeed();
}

// Like the other reports below, this only queues an event, so no transition runs inside the
// reporting command's call.
void CTestZltSensor::commandDone()
{
    post(new evASLCommandDone);
}

void CTestZltSensor::commandFailed()
{
    post(new evASLCommandFailed);
}

// Also called by onTimeout(), so a timeout of the test command itself takes the same path as one
// of an LED or increment command.
void CTestZltSensor::commandTimeout()
{
    post(new evASLCommandTimeout);
}

void CTestZltSensor::ledIsOn(bool on)
{
    post(new evASLLedIsOn(on));
}

void CTestZltSensor::xyDataIs(int x, int y)
{
    post(new evASLxyDataIs(x, y));
}

void CTestZltSensor::switchLed(bool on)
{
    // With a limit of 5, the fifth call still sends and leaves the count at 5; the sixth sends
    // nothing and fails the run.
    if (m_ledAttempts >= MAX_LED_ATTEMPTS)
    {
        traceWarning(std::string("CTestZltSensor: the foot's LED stays ") + (on ? "off" : "on") +
                     " after " + std::to_string(MAX_LED_ATTEMPTS) + " requests");
        // Posted rather than acted on directly, because switchLed() runs inside a transition; the
        // event is handled once settingLed or resettingLed has been entered.
        post(new evASLCommandFailed);
        return;
    }
    TCSI_ASSERT(m_runner != nullptr && m_setLed != nullptr);
    // The wanted state is set on the class, not passed with the command, so it has to be set
    // before m_setLed is queued.
    CSetLed::setLed(on);
    m_runner->addToCmdList(m_setLed, this);
    ++m_ledAttempts;
}

void CTestZltSensor::getLed()
{
    TCSI_ASSERT(m_runner != nullptr && m_getLed != nullptr);
    m_runner->addToCmdList(m_getLed, this);
}

void CTestZltSensor::getXYData()
{
    TCSI_ASSERT(m_runner != nullptr && m_getXYData != nullptr);
    m_runner->addToCmdList(m_getXYData, this);
}

void CTestZltSensor::sendCommandDone()
{
    succeed();
}

void CTestZltSensor::sendCommandFailed()
{
    fail();
}

// Scales the increment, turns it by the configured angle and reverses the sign of Y. With angle 0
// and resolutions of 1, x = 3 and y = 4 give X = 3 and Y = -4; the sums change by these, and the
// direction is -53.13 + 360 = 306.87 degrees.
void CTestZltSensor::processXYData(int x, int y)
{
    const double a = m_config.angle * 2.0 * kSensorTestPi / 360.0;
    const double rx = m_versions != nullptr ? m_versions->getSensorResolutionX() : 1.0;
    const double ry = m_versions != nullptr ? m_versions->getSensorResolutionY() : 1.0;
    const double sx = rx * x;
    const double sy = ry * y;
    const double X = std::cos(a) * sx - std::sin(a) * sy;
    const double Y = -(std::cos(a) * sy + std::sin(a) * sx);
    m_xSum += X;
    m_ySum += Y;
    if (X > 0.0)
    {
        m_direction = sensorDegrees(std::atan(Y / X));
        if (Y < 0.0)
            m_direction += 360.0;
    }
    else if (X < 0.0)
        m_direction = 180.0 - sensorDegrees(std::atan(Y / -X));
    else
        m_direction = 0.0;
    if (m_xSum >= SUM_LIMIT || m_ySum >= SUM_LIMIT)
    {
        m_xSum = 0.0;
        m_ySum = 0.0;
    }
}

void CTestZltSensor::clearResults()
{
    m_xSum = 0.0;
    m_ySum = 0.0;
    m_direction = 0.0;
    // Null means nothing published yet, so the next publishResults() sends all three values even
    // if they equal the former ones.
    m_lastX.setNull();
    m_lastY.setNull();
    m_lastDirection.setNull();
}

void CTestZltSensor::announceSeries()
{
    // Without a bus the test still runs; only the announcement is lost.
    if (MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::findMsgBus())
        bus->sendMsg(new MSBI::CMsgSrcResponse(MSBI::CMsgSrcResponse::eTestRunning));
    else
        traceWarning("CTestZltSensor: no message bus for the running sensor test");
}

void CTestZltSensor::publishResults()
{
    // A pending reset request stays set while publishing is off and takes effect at the first
    // reading after it is enabled.
    if (!m_publishEnabled)
        return;
    if (m_resetRequested)
    {
        // The series was announced when the readings began; its values start from here.
        m_resetRequested = false;
        // The reading just processed is cleared too. If the first increment gives X = 7 and the
        // second X = 5, the published positions are 0 and then 5.
        clearResults();
    }
    const auto ix = static_cast<int32_t>(std::lround(m_xSum));
    const auto iy = static_cast<int32_t>(std::lround(m_ySum));
    const auto publish = [this](int id, PARI::CVariant* value) {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
            PARI::CParameterPtr(new PARI::CParameter(id, value)));
    };
    // Rounded values are compared, so a sum moving from 10.2 to 10.4 stays at 10 and sends
    // nothing.
    if (m_lastX.isNull() || m_lastX.getValue() != ix)
    {
        publish(PARI::ZLT_X_POSITION, new PARI::CVariant(ix));
        m_lastX = PARI::CNullableValue<int32_t>(ix);
    }
    if (m_lastY.isNull() || m_lastY.getValue() != iy)
    {
        publish(PARI::ZLT_Y_POSITION, new PARI::CVariant(iy));
        m_lastY = PARI::CNullableValue<int32_t>(iy);
    }
    // The direction is compared unrounded, as a double, and narrowed to float only for sending.
    if (m_lastDirection.isNull() || m_lastDirection.getValue() != m_direction)
    {
        publish(PARI::ZLT_DIRECTION, new PARI::CVariant(static_cast<float>(m_direction)));
        m_lastDirection = PARI::CNullableValue<double>(m_direction);
    }
}

} // namespace ASL
