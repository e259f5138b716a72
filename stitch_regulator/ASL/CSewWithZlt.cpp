#include "stitch_regulator/ASL/CSewWithZlt.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMFinalState.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLDeclare.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/ASLTraceZone.h"
#include "stitch_regulator/ASL/CCommandRunner.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CStopMeasurement.h"
#include "stitch_regulator/ASL/CZltQueries.h"

namespace ASL
{

namespace
{

// The main shaft turning forwards.
constexpr int32_t kSewForwards = 1;

// Reasons of a failed move that mean the drive cannot go on: blocking, current, start disabled,
// exception.
bool isBlockingReason(int32_t reason)
{
    return reason == 1 || reason == 2 || reason == 4 || reason == 6;
}

} // namespace

CSewWithZlt::CSewWithZlt(OMThread* thread, CZLTReader& reader, CZLTWriter& writer)
    : OMReactive(thread), CZltCommand(reader, writer)
{
    TCSI_ASSERT(thread != nullptr);
    // Owned by the controller: reaching the last state does not delete it.
    setShouldDelete(false);
    buildStates();
}

CSewWithZlt::~CSewWithZlt()
{
    stopTimer();
    cancelEvents();
}

void CSewWithZlt::buildStates()
{
    OMOrState& working = root().orState("working");
    OMOrState& sewingStartStitch = working.orState("sewingStartStitch");
    OMLeafState& zltSewingIdle = sewingStartStitch.leaf("zltSewingIdle");
    OMLeafState& sewingStartStitches = sewingStartStitch.leaf("sewingStartStitches");
    OMLeafState& startStitchStopping =
        sewingStartStitch.leaf("CSewWithZlt_sewingStartStitch_stopping");
    OMOrState& zltSewing = working.orState("zltSewing");
    OMLeafState& startingMeasurement = zltSewing.leaf("startingMeasurement");
    OMLeafState& sewingActive = zltSewing.leaf("sewingActive");
    OMLeafState& sewingPassive = zltSewing.leaf("sewingPassive");
    OMLeafState& stopping = zltSewing.leaf("CSewWithZlt_stopping");
    OMOrState& zltStoppingSewing = working.orState("zltStoppingSewing");
    OMLeafState& sewingSecuringStitches = zltStoppingSewing.leaf("sewingSecuringStitches");
    OMLeafState& positioningNeedle = zltStoppingSewing.leaf("positioningNeedle");
    OMLeafState& waitingForStop = zltStoppingSewing.leaf("waitingForStopMeasurementExecution");
    OMLeafState& disablingSecurityCircuit = zltStoppingSewing.leaf("disablingSecurityCircuit");
    OMLeafState& cancelled = working.leaf("ZLTSewingCancelled");
    OMFinalState& terminationPrepared = root().finalState("terminationPrepared");
    m_sewingSecuringStitches = &sewingSecuringStitches;
    m_waitingForStopMeasurement = &waitingForStop;

    // The stop measurement's outcome, kept while the needle still moves. Results of the
    // measurement the stop cut short may still be queued: they are not the stop's.
    const auto keepResults = [this](OMState& state) {
        state.on<evASLCommandDone>([this](evASLCommandDone& e) { keepStopResult(e.command, 1); });
        state.on<evASLCommandFailed>(
            [this](evASLCommandFailed& e) { keepStopResult(e.command, 2); });
        state.on<evASLCommandTimeout>(
            [this](evASLCommandTimeout& e) { keepStopResult(e.command, 3); });
    };
    // Both end the move waited for: a blocked drive will not reach the window either.
    const auto onMoveEnded = [](OMState& state, const std::function<void()>& reaction) {
        state.on<evASLOnRunToPositionDone>(reaction);
        state.on<evASLMainDriveBlocked>(reaction);
    };

    working.on<evASLDoPrepareTerminate>(terminationPrepared);

    // ---- start stitches ----
    zltSewingIdle.on<evASLDoStart>([this, &sewingStartStitches, &zltSewing] {
        if (m_shotModeEnabled)
            transitionTo(sewingStartStitches, [this] { sewOneShot(); });
        else
            transitionTo(zltSewing, [this] { move(CONTINUOUS, true, 0, STOP_SPEED); });
    });
    sewingStartStitches.on<evASLOnRunToPositionDone>([this, &zltSewing] {
        if (checkRemainingSecuringStitches())
            transitionTo(zltSewing, [this] { resetInsertSecuringStitches(); });
    });
    sewingStartStitches.on<evASLMainDriveBlocked>(zltSewingIdle, [this] { reportDone(); });
    sewingStartStitches.on<evASLStopSewing>(startStitchStopping, [this] { doStop(); });
    startStitchStopping.on<evASLMainDriveBlocked>(zltSewingIdle, [this] { reportDone(); });
    startStitchStopping.on<evASLOnRunToPositionDone>(zltSewingIdle, [this] { reportResult(); });

    // ---- the seam ----
    // Only the seam's own measurement cancels it: a stop measurement of an earlier run that
    // ends late changes nothing.
    zltSewing.onEntry([this] { startMeasurement(); });
    zltSewing.on<evASLCommandTimeout>([this, &cancelled](evASLCommandTimeout& e) {
        if (isMeasuring(e.command))
            transitionTo(cancelled);
    });
    zltSewing.on<evASLCommandFailed>([this, &cancelled](evASLCommandFailed& e) {
        if (isMeasuring(e.command))
            transitionTo(cancelled);
    });

    startingMeasurement.on<evASLCommandDone>([this, &sewingActive](evASLCommandDone& e) {
        if (e.command != static_cast<const CZltCommand*>(m_startMeasurement))
            return;
        transitionTo(sewingActive, [this] {
            if (m_sensorData != nullptr)
                m_sensorData->enable();
            readSensorData();
        });
    });
    startingMeasurement.on<evASLMainDriveBlocked>([this] { transitionTo(stoppingDefault()); });

    const auto stopRequested = [this] {
        m_remainingSecuringStitches = 0;
        doStop();
    };
    const auto driveBlocked = [this] {
        OMState& target = stoppingDefault();
        transitionTo(target, [this] {
            disableSensorData();
            stopMeasurement();
        });
    };
    const auto isSensorData = [this](const CZltCommand* command) {
        return command != nullptr && command == static_cast<const CZltCommand*>(m_sensorData);
    };
    sewingActive.on<evASLCommandDone>([this, isSensorData](evASLCommandDone& e) {
        if (isSensorData(e.command))
            readSensorData();
    });
    sewingActive.on<evASLFabricNotMoved>(sewingPassive, [this] { readSensorData(); });
    sewingActive.on<evASLStopSewing>(stopping, stopRequested);
    sewingActive.on<evASLSetSecuringStitches>(stopping, [this] { doStop(); });
    sewingActive.on<evASLMainDriveBlocked>(driveBlocked);

    sewingPassive
        .onEntry([this] {
            if (!startPeriodicTimer(m_config.switchOffTime))
                traceError("CSewWithZlt: no message timer for the switch-off time, the seam "
                           "does not stop by itself");
        })
        .onExit([this] { stopTimer(); });
    sewingPassive.on<evASLCommandDone>([this, isSensorData, &sewingActive](evASLCommandDone& e) {
        if (isSensorData(e.command))
            transitionTo(sewingActive, [this] { readSensorData(); });
    });
    sewingPassive.on<evASLFabricNotMoved>([this] { readSensorData(); });
    sewingPassive.on<evASLTimeElapsed>(stopping, [this] {
        moveToNeedleStopTop();
        m_remainingSecuringStitches = 0;
    });
    sewingPassive.on<evASLStopSewing>(stopping, stopRequested);
    sewingPassive.on<evASLSetSecuringStitches>(stopping, [this] { doStop(); });
    sewingPassive.on<evASLMainDriveBlocked>(driveBlocked);

    stopping.onEntry([this] {
        disableSensorData();
        stopMeasurement();
    });
    keepResults(stopping);
    onMoveEnded(stopping, [this] { transitionTo(stoppingDefault()); });

    cancelled.onEntry([this] {
        doStop();
        disableSensorData();
        stopMeasurement();
    });
    keepResults(cancelled);
    onMoveEnded(cancelled, [this] { transitionTo(stoppingDefault()); });

    // ---- securing stitches, needle stop, security circuit ----
    keepResults(zltStoppingSewing);
    sewingSecuringStitches.on<evASLOnRunToPositionDone>([this, &positioningNeedle] {
        if (checkRemainingSecuringStitches())
            transitionTo(positioningNeedle);
    });
    sewingSecuringStitches.on<evASLStopSewing>(positioningNeedle);
    sewingSecuringStitches.on<evASLMainDriveBlocked>(waitingForStop);

    positioningNeedle.onEntry([this] { doStop(); });
    positioningNeedle.on<evASLOnRunToPositionDone>(waitingForStop);
    positioningNeedle.on<evASLMainDriveBlocked>(waitingForStop);

    waitingForStop.onEntry([this] {
        resetInsertSecuringStitches();
        if (m_stopResult != 0)
            post(new evASLStopSewing);
    });
    const auto stopResultEnds = [this, &disablingSecurityCircuit](const CZltCommand* command,
                                                                  uint8_t result) {
        if (isStopMeasurement(command))
            transitionTo(disablingSecurityCircuit, [this, result] { m_stopResult = result; });
    };
    waitingForStop.on<evASLCommandDone>(
        [stopResultEnds](evASLCommandDone& e) { stopResultEnds(e.command, 1); });
    waitingForStop.on<evASLCommandFailed>(
        [stopResultEnds](evASLCommandFailed& e) { stopResultEnds(e.command, 2); });
    waitingForStop.on<evASLCommandTimeout>(
        [stopResultEnds](evASLCommandTimeout& e) { stopResultEnds(e.command, 3); });
    waitingForStop.on<evASLStopSewing>(disablingSecurityCircuit);

    disablingSecurityCircuit.onEntry([this] { move(BIG_WINDOW, false, 0, STOP_SPEED); });
    onMoveEnded(disablingSecurityCircuit, [this, &sewingStartStitch] {
        transitionTo(sewingStartStitch, [this] { reportResult(); });
    });
}

void CSewWithZlt::post(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!OMReactive::send(event))
        TCSI_ASSERT_TEXT(isTerminated(), "the sewing statechart's queue refused an event");
}

OMState& CSewWithZlt::stoppingDefault()
{
    if (m_mainDriveBlocked || checkRemainingSecuringStitches())
        return *m_waitingForStopMeasurement;
    return *m_sewingSecuringStitches;
}

void CSewWithZlt::start(const SYMI::CStepTokenPtr& token)
{
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CSewWithZlt::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoPrepareTerminate(token));
}

void CSewWithZlt::stopSewing()
{
    post(new evASLStopSewing);
}

void CSewWithZlt::stopSewingWithPresserFootUp()
{
    m_presserFootUp = true;
    stopSewing();
}

void CSewWithZlt::setInsertSecuringStitches(bool on)
{
    if (!on)
    {
        m_remainingSecuringStitches = 0;
        return;
    }
    m_remainingSecuringStitches = m_config.securingStitches;
    post(new evASLSetSecuringStitches);
}

void CSewWithZlt::serializeAttributes(SERI::ISerContext& context)
{
    declareKept(context, "ZLT_SWITCH_OFF_TIME", m_config.switchOffTime);
    declareKept(context, "ZLT_NUMBER_OF_SECURING_STITCHES", m_config.securingStitches);
    declareKept(context, "ZLT_SEW_SECURING_STITCH_SPEED", m_config.securingStitchSpeed);
}

bool CSewWithZlt::checkConfiguration(std::string& error) const
{
    if (m_config.switchOffTime < 1 || m_config.switchOffTime > SWITCH_OFF_TIME_MAX)
    {
        error = std::string(CLASS_NAME) + ": ZLT_SWITCH_OFF_TIME is " +
                std::to_string(m_config.switchOffTime) + ", expected 1 to " +
                std::to_string(SWITCH_OFF_TIME_MAX) + " ms (the message timer's range)";
        return false;
    }
    return true;
}

void CSewWithZlt::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    m_presserFootUp = false;
    m_mainDriveBlocked = false;
    m_stopResult = 0;
    if (m_sensorData != nullptr)
        m_sensorData->reset();
    post(new evASLDoStart);
}

void CSewWithZlt::onStreamRead()
{
    post(new evASLCommandDone);
}

void CSewWithZlt::onTimeout()
{
    post(new evASLCommandTimeout);
}

void CSewWithZlt::applicationStarted()
{
    TCSI_FAIL("the sewing run never asks the foot to start its application");
}

// A report that names no command belongs to none of the run's commands: the states drop it.
void CSewWithZlt::commandDone()
{
    post(new evASLCommandDone);
}

void CSewWithZlt::commandFailed()
{
    post(new evASLCommandFailed);
}

void CSewWithZlt::commandTimeout()
{
    post(new evASLCommandTimeout);
}

void CSewWithZlt::commandDoneBy(const CZltCommand& command)
{
    post(new evASLCommandDone(&command));
}

void CSewWithZlt::commandFailedBy(const CZltCommand& command)
{
    post(new evASLCommandFailed(&command));
}

void CSewWithZlt::commandTimeoutBy(const CZltCommand& command)
{
    post(new evASLCommandTimeout(&command));
}

bool CSewWithZlt::isMeasuring(const CZltCommand* command) const
{
    return command != nullptr && (command == static_cast<const CZltCommand*>(m_startMeasurement) ||
                                  command == static_cast<const CZltCommand*>(m_sensorData));
}

bool CSewWithZlt::isStopMeasurement(const CZltCommand* command) const
{
    return command != nullptr && command == static_cast<const CZltCommand*>(m_stopMeasurement);
}

void CSewWithZlt::fabricNotMoved()
{
    post(new evASLFabricNotMoved);
}

void CSewWithZlt::modeIs(char mode)
{
    post(new evASLModeIs(mode));
}

void CSewWithZlt::pageSizeIs(unsigned char /*pageSize*/)
{
    TCSI_FAIL("the sewing run never asks the foot for its page size");
}

void CSewWithZlt::receive(const UMSI::CMsgUMSResult& message)
{
    switch (message.getState())
    {
    case 0:
        // Only the move sent last is waited for.
        if (m_moveSent && static_cast<uint32_t>(message.getId()) == m_lastMove)
            post(new evASLOnRunToPositionDone(0));
        break;
    case -1:
        if (isBlockingReason(message.getReason()))
        {
            m_mainDriveBlocked = true;
            post(new evASLMainDriveBlocked);
        }
        break;
    default:
        break;
    }
}

void CSewWithZlt::receive(const MSGI::CMsgTimer& /*message*/)
{
    post(new evASLTimeElapsed);
}

uint32_t CSewWithZlt::move(const char* window, bool softStop, uint32_t rotations, uint32_t speed)
{
    m_lastMove = UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender::send(
        std::string(window), softStop, kSewForwards, rotations, speed);
    m_moveSent = true;
    return m_lastMove;
}

void CSewWithZlt::doStop()
{
    if (m_mainDriveBlocked)
        return;
    if (m_presserFootUp)
        move(NEEDLE_STOP_TOP, true, 0, STOP_SPEED);
    else if (m_needleStopDown)
        move(NEEDLE_STOP_BOTTOM, true, 1, STOP_SPEED);
    else
        move(NEEDLE_STOP_TOP, true, 1, STOP_SPEED);
}

void CSewWithZlt::moveToNeedleStopTop()
{
    if (!m_mainDriveBlocked)
        move(NEEDLE_STOP_TOP, true, 0, STOP_SPEED);
}

void CSewWithZlt::sewOneShot()
{
    move(ONE_SHOT, true, 1, m_config.securingStitchSpeed);
    if (m_remainingSecuringStitches > 0)
        --m_remainingSecuringStitches;
}

bool CSewWithZlt::checkRemainingSecuringStitches()
{
    if (m_remainingSecuringStitches == 0)
        return true;
    move(ONE_SHOT, true, 1, m_config.securingStitchSpeed);
    --m_remainingSecuringStitches;
    return false;
}

void CSewWithZlt::resetInsertSecuringStitches()
{
    // Nobody may own the parameter yet; the count is cleared here either way.
    static_cast<void>(sendBool(PARI::ZLT_INSERT_SECURING_STITCHES, false));
    m_remainingSecuringStitches = 0;
}

void CSewWithZlt::startMeasurement()
{
    TCSI_ASSERT(m_runner != nullptr && m_startMeasurement != nullptr);
    m_runner->addToCmdList(m_startMeasurement, this);
}

void CSewWithZlt::readSensorData()
{
    TCSI_ASSERT(m_runner != nullptr && m_sensorData != nullptr);
    m_runner->addToCmdList(m_sensorData, this);
}

void CSewWithZlt::stopMeasurement()
{
    TCSI_ASSERT(m_runner != nullptr && m_stopMeasurement != nullptr);
    m_runner->deleteLastCommands();
    m_stopResult = 0;
    m_runner->addToCmdList(m_stopMeasurement, this);
}

void CSewWithZlt::keepStopResult(const CZltCommand* command, uint8_t result)
{
    if (isStopMeasurement(command))
        m_stopResult = result;
}

void CSewWithZlt::disableSensorData()
{
    if (m_sensorData != nullptr)
        m_sensorData->disable();
}

void CSewWithZlt::reportResult()
{
    IZLTFootCB* caller = getCaller();
    switch (m_stopResult)
    {
    case 0:
    case 1:
        if (caller != nullptr)
            caller->commandDoneBy(*this);
        break;
    case 2:
        if (caller != nullptr)
            caller->commandFailedBy(*this);
        break;
    case 3:
        if (caller != nullptr)
            caller->commandTimeoutBy(*this);
        break;
    default:
        TCSI_FAIL("the stop measurement's result is 0 to 3");
    }
    finish();
}

void CSewWithZlt::reportDone()
{
    succeed();
}

} // namespace ASL
