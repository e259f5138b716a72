/*
 * Carries one move request at a time from message to result. A request is first held in m_newest
 * and becomes m_current when the statechart takes it over; prepareCommand then picks the target
 * window and the number of passes, and the start permissions follow before applySpeed turns the
 * drive. From there the window callbacks count passes and slow the shaft, and the window limits
 * and exceptions alter its speed. Window registration and results both read m_current, so an old
 * request must be unregistered and answered before m_newest is copied over it.
 */
#include "main_shaft/UMS/CPositionController.h"

#include "main_shaft/UMS/CBlockingController.h"
#include "main_shaft/UMS/CDisableStartManager.h"
#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMS/CExceptionConsumer.h"
#include "main_shaft/UMS/CImmediatelyBeforeStartControl.h"
#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/ISpeedSensor.h"
#include "main_shaft/UMSI/UMSICmdParameters.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <algorithm>

namespace UMS
{

namespace
{
// The longest one-shot the message timer takes (65,535 ticks of 10 ms).
constexpr uint64_t kLongestTimeoutMs = 655350;
} // namespace

unsigned long
CPositionController::CSpeedDistanceManager::maxSpeedForDistance(unsigned long distance) const
{
    // A distance past the end of the table is not limited: with three entries, distance 2 reads
    // the last one and distance 3 gives kNoLimit. An empty table therefore limits nothing.
    return distance < m_maxSpeed.size() ? m_maxSpeed[distance]
                                        : static_cast<unsigned long>(kNoLimit);
}

void CPositionController::CSpeedDistanceManager::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "MaxSpeed", m_maxSpeed);
}

// The return value tells whether the security was active. When it was not, a release is sent and
// both flags are cleared, and acceptCommand turns the false into a refusal with reason 5.
bool CPositionController::CUSSControl::set(bool softStop)
{
    if (USSI::CMsgUSSState::getLastActive())
    {
        m_hold = softStop;
        // Repeated calls while armed only update the hold flag; the arming message goes out once,
        // until a release clears m_armed.
        if (!m_armed)
        {
            send(true);
            m_armed = true;
        }
        return true;
    }
    send(false);
    m_hold = false;
    m_armed = false;
    return false;
}

// A hold left by a soft stop survives this call and keeps the security armed after the move. It
// ends when set() runs with softStop false, or finds the security inactive.
void CPositionController::CUSSControl::releaseUnlessHeld()
{
    if (!m_hold)
    {
        send(false);
        m_armed = false;
    }
}

CPositionController::CPositionController(OMThread* thread)
    : OMReactive(thread), m_traceZone("UMS_CPositionControl", TCSI::eWarning),
      m_blocking(std::make_unique<CBlockingController>(thread)),
      m_disableStart(std::make_unique<CDisableStartManager>()),
      m_beforeStart(std::make_unique<CImmediatelyBeforeStartControl>(this)),
      m_speedDistance(std::make_unique<CSpeedDistanceManager>()),
      m_parameterSet(std::make_unique<PARI::CPublicParamSetPacker>(std::string(PARAMETER_SET)))
{
    // The manager owns the controller; the framework never deletes it.
    setShouldDelete(false);
    buildStates();
}

CPositionController::~CPositionController()
{
    // The timer and the queued events go first, so that neither a time-out nor a queued start
    // answer is handled while the members are being torn down.
    stopTimer();
    cancelEvents();
    // The target window still has this object as a subscriber; without this it would call back
    // into a destroyed controller.
    if (m_target != nullptr)
        registerWindow(m_current.windowName, false, false);
    m_target = nullptr;
    m_exceptionConsumer.reset();
    m_ussControl.reset();
    m_beforeStart.reset();
    m_disableStart.reset();
    m_blocking.reset();
}

void CPositionController::buildStates()
{
    OMLeafState& waitForCommand = root().leaf("waitForCommand");
    OMLeafState& waitForImmediatelyBeforeStart = root().leaf("waitForImmediatelyBeforeStart");
    OMLeafState& waitForMinTimeMgr = root().leaf("waitForMinTimeMgr");
    OMOrState& moving = root().orState("moving");
    OMLeafState& waitForWindowReached = moving.leaf("waitForWindowReached");
    OMLeafState& exception = moving.leaf("exception");

    // The exception consumer is active only outside this state, so a machine error cannot start an
    // exception move while no request is being worked on. It is null until doInitialize has run,
    // hence the checks.
    waitForCommand
        .onEntry([this] {
            m_disableStart->clearRunning();
            if (m_exceptionConsumer)
                m_exceptionConsumer->deactivate();
        })
        .onExit([this] {
            if (m_exceptionConsumer)
                m_exceptionConsumer->activate();
        })
        .on<toUMSreceivedNewCommand_CPositionController_Event>(
            [this, &waitForImmediatelyBeforeStart] {
                // When acceptCommand returns false it has already sent the result; the state is
                // not left and the next request is awaited.
                if (acceptCommand())
                    transitionTo(waitForImmediatelyBeforeStart,
                                 [this] { m_beforeStart->startHandshake(); });
            });

    waitForImmediatelyBeforeStart
        .on<toConfirmStart_CPositionController_Event>(
            waitForMinTimeMgr,
            [this] {
                // With no minimum-time manager nobody would answer wantStart, so the controller
                // triggers the acceptance itself.
                if (m_minTimeManager != nullptr)
                    m_minTimeManager->wantStart();
                else
                    trigger(new toStartAccept_CPositionController_Event);
            })
        .on<toUMSreceivedNewCommand_CPositionController_Event>([this, &waitForCommand] {
            // A replacement that still has to move keeps this state, and the running handshake
            // then serves the new request. One that needs no movement ends here through
            // finishMove, which answers it with state 0.
            if (!replaceWhileStarting())
                transitionTo(waitForCommand, [this] { finishMove(); });
        });

    waitForMinTimeMgr
        .on<toStartAccept_CPositionController_Event>(waitForWindowReached,
                                                     [this] {
                                                         applySpeed();
                                                         sendResult(1, eReasonNone);
                                                     })
        .on<toStartRefuse_CPositionController_Event>(waitForCommand, [this] { refuseStart(); })
        .on<toUMSreceivedNewCommand_CPositionController_Event>([this, &waitForCommand] {
            if (!replaceWhileStarting())
                transitionTo(waitForCommand, [this] {
                    finishMove();
                    // Withdraws the pending wantStart, so that no acceptance follows for a request
                    // that is already answered.
                    if (m_minTimeManager != nullptr)
                        m_minTimeManager->cancelStart();
                });
        });

    moving.on<toTimer_CPositionController_Event>([this, &waitForCommand] {
        // A move without a window has no target and may run for as long as it likes, so its
        // time-out is reported as not handled and changes nothing.
        if (m_target == nullptr)
            return false;
        transitionTo(waitForCommand, [this] { stopMove(); });
        return true;
    });

    // Entry and exit bracket the blocking measurement and the reported drive state, so each way
    // out, the exception state included, ends both. A replacement accepted by replaceWhileMoving
    // stays inside the state and interrupts neither.
    waitForWindowReached
        .onEntry([this] {
            m_blocking->startMeasure();
            UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender::send(1);
        })
        .onExit([this] {
            m_blocking->stopMeasure();
            UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender::send(0);
        })
        .on<toUMSwindowReached_CPositionController_Event>(waitForCommand, [this] { finishMove(); })
        .on<toUMSreceivedNewCommand_CPositionController_Event>([this, &waitForCommand] {
            if (!replaceWhileMoving())
                transitionTo(waitForCommand, [this] { finishMove(); });
        })
        .on<toExceptionStop_CPositionController_Event>(waitForCommand, [this] { stopMove(); })
        .on<toExceptionStart_CPositionController_Event>(exception,
                                                        [this] { startExceptionMove(); });

    // A new request is only stored here: the old one is answered as replaced, the drive keeps the
    // exception speed, and the stored request gets -1/6 when the exception stop arrives. Reaching
    // the window has no effect in this state.
    exception
        .on<toUMSreceivedNewCommand_CPositionController_Event>([this] {
            abortCurrent();
            m_current = m_newest;
        })
        .on<toExceptionStop_CPositionController_Event>(waitForCommand, [this] { stopMove(); });
}

bool CPositionController::startBehavior()
{
    OMThread* thread = OMReactive::getThread();
    TCSI_ASSERT_TEXT(thread != nullptr && thread != OMThread::getMainThread(),
                     "the position controller must not run on the framework's main thread");
    return OMReactive::startBehavior();
}

// acceptCommand uses m_ussControl without a check, so this step must have run before the first
// move request arrives.
void CPositionController::doInitialize(SYMI::CStepTokenPtr token)
{
    m_exceptionConsumer =
        std::make_unique<CExceptionConsumer>(this, m_exceptionSpeed, OMReactive::getThread());
    m_exceptionConsumer->doInitialize(token);
    m_ussControl = std::make_unique<CUSSControl>();
}

bool CPositionController::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(this);
    if (!loaded && m_traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        m_traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(std::string(CLASS_NAME) + " could not be loaded");
    }
    // Initialised before the results are combined, so the parameter set is set up even when
    // loading the configuration failed.
    const bool parameters = m_parameterSet->initialize();
    return loaded && parameters;
}

void CPositionController::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ExceptionSpeed", m_exceptionSpeed);
    // Kept as configured: the time-out is five times this number of milliseconds.
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "MinTimeAcc", m_minTimeAcc);
    SERI::declare(context, "BlockingController", *m_blocking);
    SERI::declare(context, "SpeedDistanceManager", *m_speedDistance);
}

long CPositionController::getSpeedLimit()
{
    int32_t limit = 0;
    if (!UMSI::readLongParameter(PARI::TAV_SPEED_LIMIT, limit))
        return kNoLimit;
    return limit;
}

void CPositionController::onFatalError()
{
    trigger(new toExceptionStop_CPositionController_Event);
    if (m_ussControl)
        m_ussControl->releaseUnlessHeld();
}

void CPositionController::receive(const UMSI::CMsgUMSMoveToWindow& message)
{
    m_newest.id = static_cast<long>(message.getSerialNumber());
    m_newest.direction = message.getDirection();
    m_newest.speed = message.getSpeed();
    m_newest.rotationsLeft = static_cast<int32_t>(message.getRotations());
    m_newest.softStop = message.getSoftStop();
    m_newest.windowName = message.getWindowName();
    m_newest.rampMode = 0;
    const std::string& name = m_newest.windowName;
    // A name the window table lacks is refused here, before it can reach the windows.
    if (!name.empty() && name != STOP_NAME && (m_manager == nullptr || !m_manager->hasWindow(name)))
    {
        if (m_traceZone.isEnabled(TCSI::eError))
        {
            RcPtr<BTI::ITypedWriter> writer;
            m_traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
            writer->write("UMS_CPositionControl: no window \"" + name + "\"; the move is refused");
        }
        // Answered from m_newest and not through sendResult, because m_current may belong to a
        // move that is still running and must get its own result later.
        UMSI::CMsgUMSResult::CMsgUMSResultSender::send(
            static_cast<int32_t>(m_newest.id), -1, static_cast<uint32_t>(m_newest.rotationsLeft),
            eReasonRefused);
        return;
    }
    trigger(new toUMSreceivedNewCommand_CPositionController_Event);
}

void CPositionController::receive(const MSGI::CMsgTimer&)
{
    trigger(new toTimer_CPositionController_Event);
}

// The minimum-time manager answers from inside its own step, which this controller's step may
// have called into: its answer is queued, so the two never hold each other's step in turn.
void CPositionController::startAccepted()
{
    queueAnswer(new toStartAccept_CPositionController_Event);
}

void CPositionController::startRefused()
{
    queueAnswer(new toStartRefuse_CPositionController_Event);
}

void CPositionController::queueAnswer(OMEvent* event)
{
    if (!OMReactive::send(event) && m_traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        m_traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write("UMS_CPositionControl: the start answer was refused by the queue");
    }
}

// Reports the turns as counted so far. A count of -1 goes out as 4294967295 because the field is
// unsigned.
void CPositionController::sendResult(int32_t state, int32_t reason)
{
    UMSI::CMsgUMSResult::CMsgUMSResultSender::send(static_cast<int32_t>(m_current.id), state,
                                                   static_cast<uint32_t>(m_current.rotationsLeft),
                                                   reason);
}

bool CPositionController::exceptionActive() const
{
    return m_exceptionConsumer && m_exceptionConsumer->isExceptionActive();
}

long CPositionController::limitForTarget(long speed) const
{
    // The table applies only on the last approach, when no passes are left to count, with the
    // whole window length as the stopping distance. For a window of length 10 and a table entry 10
    // of 80, a speed of 200 becomes 80; with passes left, or a count of -1, it stays 200.
    if (m_target != nullptr && m_current.rotationsLeft == 0)
    {
        const unsigned long table = m_speedDistance->maxSpeedForDistance(m_target->getLength());
        if (static_cast<unsigned long>(speed) > table)
            speed = static_cast<long>(table);
    }
    if (exceptionActive())
        speed = std::min(speed, static_cast<long>(m_exceptionSpeed));
    return speed;
}

void CPositionController::setDriveSpeed(long signedSpeed, long rampMode)
{
    if (m_drive != nullptr)
        m_drive->setSpeed(signedSpeed, rampMode);
}

void CPositionController::setCommandedSpeed(long speed)
{
    if (m_manager != nullptr)
        m_manager->setCommandedSpeed(speed);
}

void CPositionController::applySpeed()
{
    // Keeps the speed as requested, before any limit, so that setMaxSpeedFromWindowControl can
    // raise the drive again. With 300 requested, direction -1 and a window limit of 120 the drive
    // gets -120; when the limit later rises to 200 it gets -200, provided no other limit is lower.
    m_currentSpeed = static_cast<long>(m_current.speed);
    m_sign = m_current.direction == -1 ? -1 : 1;
    long s = static_cast<long>(m_current.speed);
    if (m_windowControlLimit < s)
        s = m_windowControlLimit;
    s = limitForTarget(s);
    setCommandedSpeed(s * m_sign);
    setDriveSpeed(s * m_sign, m_current.rampMode);
}

void CPositionController::setMaxSpeedFromWindowControl(unsigned long speedRpm, bool useBrake)
{
    m_windowControlLimit =
        static_cast<long>(std::min(speedRpm, static_cast<unsigned long>(getSpeedLimit())));
    // With no speed in force the limit is only stored, and the next applySpeed uses it. This keeps
    // a changed limit from starting a drive that has been stopped.
    if (m_currentSpeed == 0)
        return;
    long a = limitForTarget(m_currentSpeed);
    a = std::min(a, m_windowControlLimit);
    const unsigned long driveSpeed = m_drive != nullptr ? m_drive->getSpeed() : 0;
    // Speeding up uses the configured m_minTimeAcc as ramp mode; holding or slowing uses 0 with
    // brake and 1 without. With the default of 20, a drive at 100 and a new limit of 200 gives
    // mode 20, while a drive at 300 gives 0 or 1.
    if (driveSpeed < static_cast<unsigned long>(a))
        setDriveSpeed(a * m_sign, static_cast<long>(m_minTimeAcc));
    else
        setDriveSpeed(a * m_sign, useBrake ? 0 : 1);
    setCommandedSpeed(a * m_sign);
}

// Returns true when the shaft has to turn. False means a STOP or a shaft already in its window; in
// the second case m_target stays registered, and the caller must either unregister it or go on
// moving towards it.
bool CPositionController::prepareCommand()
{
    MoveCommand& c = m_current;
    bool result = false;
    if (c.windowName == STOP_NAME)
    {
        if (c.direction == 0)
            c.direction = 1;
    }
    else if (!c.windowName.empty())
    {
        TCSI_ASSERT_TEXT(m_target == nullptr, "a second target window");
        TCSI_ASSERT_TEXT(m_manager != nullptr, "no window encoder manager");
        m_target = registerWindow(c.windowName, true, false);
        c.rampMode = 0;
        result = true;
        // Without a direction the shorter way is taken, and a shaft already in the window is done.
        if (c.direction == 0)
        {
            if (m_target->isInWindow())
                result = false;
            else
                c.direction = computeDirection();
        }
        else if (c.rotationsLeft == 0)
        {
            // -1 ends the move at the next entry into the window without the check whether the
            // shaft can stop in it.
            result = !m_target->isInWindow();
            c.rotationsLeft = -1;
        }
        else
        {
            // The last pass is the entry that ends the move, so it is not counted. Starting
            // outside with 2 rotations leaves 1: the first entry is passed over, leaving the
            // window makes it 0, and the second entry can stop the shaft.
            c.rotationsLeft -= 1;
        }
    }
    else
    {
        // For a move without a window the rotations field carries the ramp mode. It is taken over
        // before the count is set to no limit.
        c.rampMode = c.rotationsLeft;
        c.rotationsLeft = kNoLimit;
        c.softStop = false;
        if (c.direction == 0)
            c.direction = 1;
        result = true;
    }
    stopTimer();
    // Multiplied in 64 bits so it cannot overflow. The default 2000 gives 10000 ms, values above
    // 131070 are cut to the longest one-shot, and 0 becomes 1 ms.
    const uint64_t ms = std::min<uint64_t>(5ULL * m_timeoutMs, kLongestTimeoutMs);
    if (!startOneShotTimer(static_cast<unsigned>(std::max<uint64_t>(ms, 1))) &&
        m_traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        m_traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write("UMS_CPositionControl: the move time-out could not be started");
    }
    return result;
}

long CPositionController::computeDirection()
{
    long p = 0;
    if (m_manager == nullptr || m_target == nullptr || !m_manager->getPosition(p))
        return 0;
    const long n = static_cast<long>(m_manager->getEncoderSize());
    if (n <= 0)
        return 0;
    const long start = static_cast<long>(m_target->getStart());
    const long stop = static_cast<long>(m_target->getStop());
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again. With n 1000, position 900 and a window from 100 to 150, forward is 200 and backward
    // 750, so the result is 1; a tie also gives 1. The earlier returns of 0 end up as forward too,
    // since applySpeed turns backward only for -1.
    const long forward = ((start - p) % n + n) % n;
    const long backward = ((p - stop) % n + n) % n;
    return backward < forward ? -1 : 1;
}

bool CPositionController::acceptCommand()
{
    m_current = m_newest;
    if (m_disableStart->isStartLocked())
    {
        sendResult(-1, eReasonRefused);
        m_disableStart->clearRunning();
        return false;
    }
    // Nothing to move: the request is answered as done. With a soft stop the security is armed and
    // stays held; otherwise it is released again at once. The target must be unregistered, as the
    // next prepareCommand asserts that there is none.
    if (!prepareCommand())
    {
        unregisterTarget();
        m_ussControl->set(m_current.softStop);
        m_ussControl->releaseUnlessHeld();
        sendResult(0, m_current.softStop ? eReasonSoftStop : eReasonNone);
        m_disableStart->clearRunning();
        return false;
    }
    if (!m_ussControl->set(m_current.softStop))
    {
        unregisterTarget();
        m_disableStart->clearRunning();
        sendResult(-1, eReasonSecurity);
        return false;
    }
    if (m_exceptionConsumer && !m_exceptionConsumer->isConditionSetOk())
    {
        m_blocking->throwBlocked();
        unregisterTarget();
        m_disableStart->clearRunning();
        sendResult(-1, eReasonStopped);
        m_current.softStop = false;
        m_ussControl->releaseUnlessHeld();
        return false;
    }
    return true;
}

// Compares the measured speed, scaled by the sensor's percentage, with the table entry for the
// distance left to the window edge ahead. A speed of 80 at 150 percent counts as 120. The caller
// must have made sure that m_target is set.
bool CPositionController::canStopInWindow()
{
    long long limit = kNoLimit;
    if (ISpeedSensor* sensor = ISpeedSensor::getInstance())
        limit = static_cast<long long>(sensor->getSpeedFactorPercent()) * sensor->getSpeed() / 100;
    long p = 0;
    m_manager->getPosition(p);
    const long d = m_manager->getDirection();
    long long start = static_cast<long long>(m_target->getStart());
    long long stop = static_cast<long long>(m_target->getStop());
    const long long n = static_cast<long long>(m_manager->getEncoderSize());
    long long position = p;
    if (start > stop)
        stop += n;
    long long distance = 0;
    // A window covering the whole turn has no edge to overrun, so a full turn is available.
    if (stop - start == n - 1)
    {
        distance = n;
    }
    else if (d == -1)
    {
        // Brings the position into the same unwrapped range as the window. With n 1000 and a
        // window from 950 to 50, stop is 1050; turning backward at 20 the position becomes 1020,
        // which leaves 70 to the edge at 950.
        if (start > position)
            position += n;
        distance = position - start;
    }
    else
    {
        if (stop < position)
        {
            start += n;
            stop += n;
        }
        distance = stop - position;
    }
    return static_cast<unsigned long>(limit) <=
           m_speedDistance->maxSpeedForDistance(static_cast<unsigned long>(distance));
}

void CPositionController::onWindow(const std::string& name, bool inWindow, long, unsigned long,
                                   void*)
{
    // Ignores calls from windows other than the current target, and calls that arrive when no
    // target is set.
    if (m_target == nullptr || name != m_current.windowName)
        return;
    long& left = m_current.rotationsLeft;
    if (inWindow)
    {
        if (left == 0)
        {
            if (canStopInWindow())
            {
                trigger(new toUMSwindowReached_CPositionController_Event);
            }
            else
            {
                // Too fast to stop in this pass. The speed must be set while the count is still 0,
                // because limitForTarget uses the table only then; -1 afterwards makes the next
                // entry end the move without this check.
                applySpeed();
                left = -1;
            }
        }
        else if (left < 0)
        {
            trigger(new toUMSwindowReached_CPositionController_Event);
        }
    }
    else if (left > 0)
    {
        // A pass counts when the shaft leaves the window. At 0 the speed is lowered straight away,
        // so the shaft has the way to the next entry to slow down.
        --left;
        if (left == 0)
            applySpeed();
    }
}

// Looks the window up by the name in m_current, so it must run before m_current is overwritten.
// Calling it without a target does nothing.
void CPositionController::unregisterTarget()
{
    if (m_target != nullptr)
        registerWindow(m_current.windowName, false, false);
    m_target = nullptr;
}

void CPositionController::releaseUss()
{
    if (m_ussControl)
        m_ussControl->releaseUnlessHeld();
}

void CPositionController::finishMove()
{
    // Going through applySpeed with 0 also clears m_currentSpeed, so a later change of the window
    // limit cannot start the drive again. After a replacement m_current is already the new
    // request, which is therefore the one answered.
    m_current.speed = 0;
    applySpeed();
    unregisterTarget();
    sendResult(0, m_current.softStop ? eReasonSoftStop : eReasonNone);
    releaseUss();
}

void CPositionController::stopMove()
{
    m_current.speed = 0;
    applySpeed();
    m_current.softStop = false;
    // Clears a hold from an earlier soft stop, so that the release at the end really disarms the
    // security.
    if (m_ussControl)
        m_ussControl->set(false);
    unregisterTarget();
    sendResult(-1, eReasonStopped);
    releaseUss();
}

// The drive has not been given a speed yet, so there is nothing to stop.
void CPositionController::refuseStart()
{
    unregisterTarget();
    sendResult(-1, eReasonRefused);
    releaseUss();
}

void CPositionController::abortCurrent()
{
    unregisterTarget();
    sendResult(-1, eReasonReplaced);
}

// Switches to the new request without stopping the drive in between. On false the caller ends the
// new request through finishMove.
bool CPositionController::replaceWhileMoving()
{
    abortCurrent();
    m_current = m_newest;
    bool run = prepareCommand();
    if (run)
    {
        applySpeed();
        sendResult(1, eReasonNone);
    }
    else if (m_target != nullptr)
    {
        if (canStopInWindow())
        {
            unregisterTarget();
        }
        else
        {
            sendResult(1, eReasonNone);
            applySpeed();
            run = true;
        }
    }
    m_ussControl->set(m_current.softStop);
    if (!run)
        m_ussControl->releaseUnlessHeld();
    return run;
}

// The drive is still standing, so no speed is set and no state 1 is sent; the acceptance does both
// for the new request.
bool CPositionController::replaceWhileStarting()
{
    abortCurrent();
    m_current = m_newest;
    const bool run = prepareCommand();
    if (run)
        m_ussControl->set(m_current.softStop);
    else
        m_ussControl->releaseUnlessHeld();
    return run;
}

void CPositionController::startExceptionMove()
{
    // A nonzero m_currentSpeed keeps later window limits effective during the exception move. The
    // sign is left from the last applySpeed, so the drive goes on in the same direction.
    m_currentSpeed = static_cast<long>(m_exceptionSpeed);
    m_current.speed = m_exceptionSpeed;
    setCommandedSpeed(static_cast<long>(m_exceptionSpeed));
    setDriveSpeed(static_cast<long>(m_exceptionSpeed) * m_sign, 0);
}

} // namespace UMS
