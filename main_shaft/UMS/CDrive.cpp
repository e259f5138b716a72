/*
 * Turns a signed speed request into the motor reference, direction and brake outputs. setSpeed
 * stores target, direction and ramp mode first and then triggers at most one event, whose handlers
 * read the stored values back. applySpeed writes a speed through speedToDac and writeMotorRaw or
 * hands it to the ramp, while braking and changes of direction set the outputs in timed steps. The
 * companions (ramp, brake PWM, hammer and brake observers) are made by resolveRelations, which has
 * to run before anything configures or initialises them.
 */
#include "main_shaft/UMS/CDrive.h"

#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/PDOI/IPowerDownObserverMGR.h"
#include "main_shaft/UMS/CBrakeObserver.h"
#include "main_shaft/UMS/CBrakePWM.h"
#include "main_shaft/UMS/CHammerObserver.h"
#include "main_shaft/UMS/CSpeedRamp.h"
#include "main_shaft/UMS/ISpeedSensor.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "main_shaft/UMSI/UMSICmdParameters.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/SERI/Declare.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace UMS
{

// Outside the unnamed namespace because the companions also trace into this zone, through
// traceDrive.
TCSI::CTraceZone driveTraceZone("UMS_CDrive", TCSI::eWarning);

void traceDrive(int level, const std::string& text)
{
    trace(driveTraceZone, level, text);
}

namespace
{
enum EDriveTimeout : uint16_t
{
    eStoppedTimeout = 1,
    eControlTimeout,
    ePreChangeDirTimeout,
    eChangeDirTimeout,
    ePostChangeDirTimeout
};

// Together the three phases hold the motor reference at 0 for 250 ms before the new target is
// applied.
constexpr uint32_t kPreChangeDirMs = 50;
constexpr uint32_t kChangeDirMs = 150;
constexpr uint32_t kPostChangeDirMs = 50;
} // namespace

CDrive::CDrive(OMThread* thread)
    : OMReactive(thread),
      m_calibration(std::make_unique<PARI::CPublicParamSetPacker>(std::string(CALIBRATION_SET))),
      m_speedDac("Speed DAC", driveTraceZone, 0), m_speedRef("Speed Ref (rpm)", driveTraceZone, 0)
{
    // The manager owns the drive; the framework never deletes it.
    setShouldDelete(false);
    buildStates();
}

CDrive::~CDrive()
{
    // The power-down observer holds a pointer to this drive, so it has to be told before the drive
    // goes. The manager is looked up again here rather than kept from the registration.
    if (m_powerDownRegistered)
    {
        if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance())
        {
            if (PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver())
                observer->unregisterPowerDownCB(this);
        }
    }
    stopTimer();
    cancelEvents();
    // The companions go first: their last actions still reach the drive's outputs.
    m_brakePWM.reset();
    m_ramp.reset();
    m_hammerObserver.reset();
    // The brake PWM has a plain pointer to this observer, so the observer must outlive it.
    m_brakeObserver.reset();
}

void CDrive::buildStates()
{
    OMLeafState& stopped = root().leaf("stopped");
    OMOrState& running = root().orState("running");
    OMOrState& idle = running.orState("idle");
    OMLeafState& control = idle.leaf("control");
    OMLeafState& braking = running.leaf("braking");
    OMOrState& changeDirection = root().orState("changeDirection");
    OMLeafState& preChangeDir = changeDirection.leaf("preChangeDir");
    OMLeafState& changeDir = changeDirection.leaf("changeDir");
    OMLeafState& postChangeDir = changeDirection.leaf("postChangeDir");
    OMLeafState& endChangeDir = changeDirection.leaf("endChangeDir");

    stopped
        .timeout(
            eStoppedTimeout, [this] { return m_waitReduceCorrectionMs; },
            [this, &stopped] {
                // Takes a tenth off the correction at each time-out, for example 200, 180, 162.
                // Entering stopped again starts the next wait, so this goes on for as long as the
                // drive stands.
                m_correction -= m_correction * 10 / 100;
                transitionTo(stopped);
            })
        .on<toStartDrive_CDrive_Event>(control, [this] { startMotor(); })
        .on<toStartChangeDir_CDrive_Event>(changeDirection);

    running
        .onEntry([this] {
            if (!m_hammerAllowed && m_hammerObserver)
                m_hammerObserver->stopObserve();
        })
        .onExit([this] {
            if (m_hammerObserver)
                m_hammerObserver->stopObserve();
        })
        .on<toStopDrive_CDrive_Event>(stopped, [this] { stopMotor(true); })
        .on<toStartChangeDir_CDrive_Event>(changeDirection)
        // A start while running changes nothing.
        .on<toStartDrive_CDrive_Event>([] {});

    idle.onEntry([this] { observeHammer(); })
        .onExit([this] {
            if (!m_hammerAllowed && m_hammerObserver)
                m_hammerObserver->stopObserve();
        })
        .on<toStartAcc_CDrive_Event>([this] {
            applySpeed();
            observeHammer();
        })
        .on<toStartBrake_CDrive_Event>(braking);

    // Returning to itself rearms the time-out, which makes correctSpeed periodic for as long as
    // the drive stays in control.
    control.timeout(
        eControlTimeout, [this] { return m_speedRateMs; },
        [this, &control] {
            correctSpeed();
            transitionTo(control);
        });

    braking
        .onEntry([this] {
            // A configured period of 0 or less becomes 1 ms, because the cast would turn a
            // negative one into a very long period.
            if (!startPeriodicTimer(static_cast<unsigned>(std::max<int32_t>(m_brakeRateMs, 1))))
                traceDrive(TCSI::eError, "UMS_CDrive: the braking timer could not be started");
            writeSpeedOutput(0);
            if (m_brakePWM)
                m_brakePWM->startBraking(100);
        })
        .onExit([this] {
            // The PWM is stopped before startMotor applies the target, otherwise the brake would
            // go on pulsing against the driven motor.
            stopTimer();
            if (m_brakePWM)
                m_brakePWM->stopBraking();
            startMotor();
        })
        .on<toTimer_CDrive_Event>([this, &control] {
            if (isSpeedWithinTolerance())
                transitionTo(control);
        })
        // The new target is applied by startMotor when braking ends.
        .on<toStartAcc_CDrive_Event>([] {})
        .on<toStartBrake_CDrive_Event>([] {});

    // Requests that arrive during the sequence are only noted, since the output steps must run to
    // their end: 1 goes on to control, 0 to stopped, and 2 runs the sequence once more. The last
    // is needed because a second reversal may come after changeDir has already written the
    // direction.
    changeDirection.onEntry([this] { m_pending = 1; })
        .on<toStartChangeDir_CDrive_Event>([this] { m_pending = 2; })
        .on<toStartDrive_CDrive_Event>([this] { m_pending = 1; })
        .on<toStopDrive_CDrive_Event>([this] { m_pending = 0; })
        .on<toStartAcc_CDrive_Event>([] {})
        .on<toStartBrake_CDrive_Event>([] {});

    preChangeDir
        .onEntry([this] {
            writeBrake(false);
            // The raw write bypasses writeSpeedOutput, so m_lastSpeedWritten keeps the speed from
            // before the change.
            writeMotorRaw(0);
        })
        .timeout(ePreChangeDirTimeout, kPreChangeDirMs, changeDir);
    changeDir
        .onEntry([this] {
            // The direction is switched while the reference is 0, and the brake then holds for
            // this phase.
            writeDirection();
            writeBrake(true);
        })
        .timeout(eChangeDirTimeout, kChangeDirMs, postChangeDir);
    postChangeDir
        .onEntry([this] {
            writeBrake(false);
            writeMotorRaw(0);
        })
        .timeout(ePostChangeDirTimeout, kPostChangeDirMs, endChangeDir);
    // This state decides on entry and does not wait for an event. startMotor uses the target as it
    // is now, so a speed requested during the sequence counts, and after a stop the target is 0.
    endChangeDir.onEntry([this, &control, &stopped, &changeDirection] {
        startMotor();
        if (m_pending == 1)
            transitionTo(control);
        else if (m_pending == 0)
            transitionTo(stopped);
        else
            transitionTo(changeDirection);
    });
}

// May be called again: m_powerDownRegistered keeps the callback from being registered twice and
// tells the destructor whether there is one to remove.
bool CDrive::startBehavior()
{
    const bool started = OMReactive::startBehavior();
    // The motor must stop when the power goes: take part in the power-down where it is observed.
    if (started && !m_powerDownRegistered)
    {
        if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance())
        {
            if (PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver())
            {
                observer->registerPowerDownCB(this);
                m_powerDownRegistered = true;
            }
        }
    }
    return started;
}

void CDrive::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "SpeedRateMs", m_speedRateMs);
    SERI::declare(context, "BrakeRateMs", m_brakeRateMs);
    SERI::declare(context, "BrakeTolerance", m_brakeTolerance);
    SERI::declare(context, "SpeedCorrectionFactor", m_speedCorrectionFactor);
    SERI::declare(context, "WaitReduceCorrectionMs", m_waitReduceCorrectionMs);
    SERI::declare(context, "LowSpeedMax", m_lowSpeedMax);
    // Read into a local because speedToDac divides by this member; a 0 must never get into it.
    int32_t rpmPerBit = m_rpmPerBit;
    SERI::declare(context, "RpmPerBit", rpmPerBit);
    if (rpmPerBit > 0)
        m_rpmPerBit = rpmPerBit;
    else
        traceDrive(TCSI::eError, std::string(CLASS_NAME) + ": RpmPerBit " +
                                     std::to_string(rpmPerBit) + " is not above 0; " +
                                     std::to_string(m_rpmPerBit) + " is kept");
    SERI::declare(context, "LowSpeedLowCurrent", m_lowSpeedLowCurrent);
    SERI::declare(context, "UseSpeedConfig", m_useSpeedConfig);
    SERI::declare(context, "SpeedFactor", m_speedFactor);
    SERI::declare(context, "SpeedDivisor", m_speedDivisor);
    SERI::declare(context, "SpeedOffset", m_speedOffset);
    SERI::declare(context, "SpeedDac55rpm", m_speedDac55rpm);
    // The two declarations below dereference the observers, so they have to exist by now.
    resolveRelations();
    SERI::declare(context, "HammerObserver", *m_hammerObserver);
    SERI::declare(context, "BrakeObserver", *m_brakeObserver);
    // correctSpeed divides by this factor plus 1, and -1 would make that a division by 0.
    if (m_speedCorrectionFactor < 0)
        m_speedCorrectionFactor = 0;
}

bool CDrive::readConfiguration()
{
    resolveRelations();
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(this);
    if (!loaded)
        traceDrive(TCSI::eError, std::string(CLASS_NAME) + " could not be loaded");
    // Loaded even when the configuration failed, so that both problems are traced in one run; the
    // result is true only if both succeeded.
    const bool calibrated = m_calibration->initialize();
    if (!calibrated)
        traceDrive(TCSI::eError,
                   std::string("the parameter set ") + CALIBRATION_SET + " could not be loaded");
    // The calibration always comes from the parameter set.
    m_useSpeedConfig = false;
    return loaded && calibrated;
}

// Makes only what is still missing, so its callers may come in any order and a companion that is
// already configured is kept.
void CDrive::resolveRelations()
{
    OMThread* thread = OMReactive::getThread();
    if (!m_ramp)
        m_ramp = std::make_unique<CSpeedRamp>(this, thread);
    if (!m_hammerObserver)
        m_hammerObserver = std::make_unique<CHammerObserver>(thread);
    if (!m_brakeObserver)
        m_brakeObserver = std::make_unique<CBrakeObserver>();
    if (!m_brakePWM)
        m_brakePWM = std::make_unique<CBrakePWM>(thread);
}

void CDrive::initialize(SYMI::CStepTokenPtr token)
{
    resolveRelations();
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    bool ok = points != nullptr;
    if (ok)
    {
        m_directionOut = IOPI::IDigitalOutput::castFrom(points->getIOPoint("doMainMotorDirection"));
        m_brakeOut = IOPI::IDigitalOutput::castFrom(points->getIOPoint("doMainMotorBrake"));
        m_motorOut = IOPI::IAnalogOutput::castFrom(points->getIOPoint("aoMainMotor"));
        // The three outputs count as one set. If one is missing, all are cleared below, and the
        // write helpers then do nothing instead of driving a partly connected motor.
        ok = m_directionOut != nullptr && m_brakeOut != nullptr && m_motorOut != nullptr;
    }
    if (ok)
    {
        m_directionOut->open();
        m_directionOut->activate();
        m_brakeOut->open();
        m_brakeOut->activate();
        m_motorOut->open();
        m_motorOut->activate();
        // 1 is the code that setSpeed uses for a positive speed.
        m_directionOut->write(1);
        // These two outputs are optional: a missing one leaves its pointer null without failing
        // the step, and switchLowSpeedRange checks for that.
        for (auto [name, slot] : {std::pair{"doMainMotorSpeedLow", &m_speedLowOut},
                                  std::pair{"doLowSpeedHighCurrent", &m_lowSpeedHighCurrentOut}})
        {
            *slot = IOPI::IDigitalOutput::castFrom(points->getIOPoint(name));
            if (*slot != nullptr)
            {
                (*slot)->open();
                (*slot)->activate();
                (*slot)->write(0);
            }
        }
    }
    else
    {
        m_directionOut = nullptr;
        m_brakeOut = nullptr;
        m_motorOut = nullptr;
        traceDrive(TCSI::eError, points == nullptr
                                     ? std::string(CLASS_NAME) + ": no I/O point registry"
                                     : std::string(CLASS_NAME) +
                                           ": \"doMainMotorDirection\", "
                                           "\"doMainMotorBrake\" or \"aoMainMotor\" "
                                           "is missing");
        if (token.get() != nullptr)
            token.get()->fail();
    }
    m_ramp->startBehavior();
    m_hammerObserver->initialize();
    // The output and observer are handed over before the PWM chart starts. The companions are
    // started even when the outputs are missing.
    m_brakePWM->setBrakeOutput(m_brakeOut);
    m_brakePWM->setBrakeObserver(m_brakeObserver.get());
    m_brakePWM->startBehavior();
}

// All members are set before an event is triggered, because the handlers read them. A speed of 0
// keeps the direction, so a restart the same way needs no change of direction.
void CDrive::setSpeed(long signedSpeedRpm, long rampMode)
{
    m_speedRef.setValue(static_cast<int32_t>(signedSpeedRpm));
    const int oldDirection = m_direction;
    const unsigned long oldTarget = m_target;
    m_previousTarget = m_target;
    if (signedSpeedRpm < 0)
        m_direction = 0;
    else if (signedSpeedRpm > 0)
        m_direction = 1;
    m_target = static_cast<unsigned long>(std::labs(signedSpeedRpm));
    m_hammerAllowed = signedSpeedRpm >= 100;
    m_rampMode = rampMode;

    // The old target has to exceed the new one by more than the tolerance before the brake is
    // used. With a tolerance of 10 and a new target of 500 the limit is 550: coming from 600
    // brakes, coming from 540 just applies the lower speed.
    const unsigned long long withTolerance =
        m_target + static_cast<unsigned long long>(m_target) *
                       static_cast<unsigned long long>(std::max<int32_t>(m_brakeTolerance, 0)) /
                       100;
    // The order matters: a stop wins over everything, and a reversal is tested before a start, so
    // a start from standstill in the other direction also goes through changeDirection. The last
    // case brakes when the target is unchanged but the shaft is too fast. Ramp modes other than 0
    // never brake here.
    if (m_target == 0)
        trigger(new toStopDrive_CDrive_Event);
    else if (m_direction != oldDirection)
        trigger(new toStartChangeDir_CDrive_Event);
    else if (oldTarget == 0)
        trigger(new toStartDrive_CDrive_Event);
    else if (withTolerance < oldTarget && rampMode == 0)
        trigger(new toStartBrake_CDrive_Event);
    else if (m_target != oldTarget)
        trigger(new toStartAcc_CDrive_Event);
    else if (rampMode == 0 && !isSpeedWithinTolerance())
        trigger(new toStartBrake_CDrive_Event);
}

bool CDrive::isSpeedWithinTolerance() const
{
    ISpeedSensor* sensor = ISpeedSensor::getInstance();
    // A missing sensor reads as the highest speed, so braking is not ended on the strength of an
    // unknown speed.
    const long long measured = sensor != nullptr ? sensor->getSpeed() : INT32_MAX;
    const long long target = static_cast<long long>(m_target);
    // Checks the upper side only; a shaft that is too slow passes. With a tolerance of 10, a
    // target of 500 allows up to 550. The second test takes the same number as a speed, so for a
    // target of 5 a measured 8 still passes.
    return measured <= target + target * m_brakeTolerance / 100 || measured < m_brakeTolerance;
}

long CDrive::calibrationValue(int id, long fallback) const
{
    PARI::CParameterPtr parameter;
    m_calibration->getParameter(parameter, static_cast<int16_t>(id));
    if (PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        // A value of another type is treated like a missing one and gives the fallback.
        if (value != nullptr && (value->isLong() || value->isFloat()))
            return value->getLong();
    }
    // A set that could not be loaded leaves the drive on its configured characteristic.
    return fallback;
}

uint32_t CDrive::speedToDac(unsigned long speed)
{
    m_useSpeedConfig = false;
    // Read at each conversion, so a changed calibration takes effect with the next speed written.
    const long long factor = calibrationValue(PARI::SRC_CALIBRATION_SPEED_FACTOR, m_speedFactor);
    const long long divisor = calibrationValue(PARI::SRC_CALIBRATION_SPEED_DIVISOR, m_speedDivisor);
    const long long offset = calibrationValue(PARI::SRC_CALIBRATION_SPEED_OFFSET, m_speedOffset);
    const long long base55 =
        calibrationValue(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, m_speedDac55rpm);

    speed = std::min(speed, kMaxSpeedRpm);
    const long long s = static_cast<long long>(speed);
    long long value = 0;
    if (speed >= m_lowSpeedMax)
    {
        switchLowSpeedRange(false);
        if (divisor == 0)
        {
            traceDrive(TCSI::eError, std::string(CALIBRATION_SET) +
                                         ": the divisor is 0; the speed reference stays 0");
            value = 0;
        }
        else
        {
            // A straight line through the calibration. With a factor of 3, an offset of 50 and a
            // divisor of 2, for example, 500 rpm gives (400 * 3 + 50) / 2 = 625.
            value = ((s - 100) * factor + offset) / divisor;
        }
    }
    else if (speed > 0)
    {
        switchLowSpeedRange(true);
        // Counts from the calibrated value at 55 rpm. With m_rpmPerBit 20 and a base of 200, for
        // example, 60 rpm gives 550 / 20 + 200 = 227. The separate case keeps 55 rpm exactly on
        // the base, since the added 50 alone would contribute 2.
        value = speed == 55 ? base55 : ((s - 55) * 100 + 50) / m_rpmPerBit + base55;
    }
    // Low speeds can fall below 0 on either line, and the unsigned cast would turn that into a
    // huge reference.
    if (value < 0)
        value = 0;
    if (value > UINT32_MAX)
        value = UINT32_MAX;
    m_speedDac.setValue(static_cast<int32_t>(std::min<long long>(value, INT32_MAX)));
    return static_cast<uint32_t>(value);
}

void CDrive::switchLowSpeedRange(bool on)
{
    if (m_lowSpeedOn == on)
        return;
    IOPI::IDigitalOutput* output = m_lowSpeedLowCurrent ? m_speedLowOut : m_lowSpeedHighCurrentOut;
    // Without the output the range stays as it is; the characteristic still follows the speed.
    if (output == nullptr)
        return;
    output->write(on ? 1 : 0);
    // Noted only after the write, so a range that could not be switched is tried again with the
    // next speed.
    m_lowSpeedOn = on;
    if (m_lowSpeedLowCurrent)
        m_lowSpeedLowCurrentOn = on;
}

void CDrive::writeSpeedOutput(unsigned long speed)
{
    m_lastSpeedWritten = speed;
    writeMotorRaw(speedToDac(speed));
}

void CDrive::writeMotorRaw(uint32_t value)
{
    if (m_motorOut == nullptr)
        return;
    // The last limit before the hardware, whatever the calibration yields: with a maximum of 4095,
    // for example, 5000 is traced and written as 4095.
    const uint32_t maximum = m_motorOut->getRangeMax();
    if (value > maximum)
    {
        traceDrive(TCSI::eError, std::string("UMS_CDrive: speed reference ") +
                                     std::to_string(value) + " above the maximum " +
                                     std::to_string(maximum) + " of \"aoMainMotor\" is limited");
        value = maximum;
    }
    m_motorOut->write(value);
}

void CDrive::writeBrake(bool on)
{
    if (m_brakeOut != nullptr)
        m_brakeOut->write(on ? 1 : 0);
}

void CDrive::writeDirection()
{
    if (m_directionOut != nullptr)
        m_directionOut->write(static_cast<uint32_t>(m_direction));
}

void CDrive::applySpeed()
{
    // Modes 0 and 1 set the target at once and end a running ramp; from 2 on the ramp leads from
    // the previous target to the new one.
    if (m_rampMode < 2)
    {
        writeSpeedOutput(m_target);
        m_ramp->stop();
    }
    else
    {
        m_ramp->start(static_cast<long>(m_previousTarget), static_cast<long>(m_target), m_rampMode);
    }
}

void CDrive::startMotor()
{
    writeBrake(false);
    applySpeed();
}

void CDrive::stopMotor(bool brake)
{
    // The ramp goes first, since a later step of it would overwrite the 0. The reference drops
    // before the brake is applied, so the motor does not work against it.
    m_ramp->stop();
    writeSpeedOutput(0);
    if (brake)
        writeBrake(true);
}

void CDrive::observeHammer()
{
    if (!m_hammerObserver)
        return;
    if (m_hammerAllowed)
        m_hammerObserver->startObserve();
    else
        m_hammerObserver->stopObserve();
}

void CDrive::correctSpeed()
{
    int32_t measured = 0;
    if (!UMSI::readLongParameter(PARI::TAV_CURRENT_SPEED, measured))
        return;
    const long target = static_cast<long>(m_target);
    // The lower bound on the target also keeps the division below away from 0.
    if (target >= 100 && measured > 49)
    {
        // The error is in thousandths of the target: 490 measured at 500 gives 20. Less than one
        // thousandth is cut to 0.
        const long error = (target - measured) * 1000 / target;
        m_correctionErrorSum += error;
        // A factor of 0 gives steps of 10, a factor of 4 steps of 2, and from 10 on the step is 0
        // and the correction stands still.
        const long step = 10 / (m_speedCorrectionFactor + 1);
        // The two directions differ: one slow sample is enough to raise the correction, but
        // lowering it takes a negative sum of all errors so far.
        if (error >= 1)
            m_correction += step;
        else if (m_correctionErrorSum < 0)
            m_correction -= step;
    }
}

void CDrive::receive(const MSGI::CMsgTimer&)
{
    // Only braking has a handler for this event.
    trigger(new toTimer_CDrive_Event);
}

void CDrive::onPowerDownFinished()
{
    // Writes to the output directly instead of triggering a stop, so neither the chart nor the
    // brake is involved.
    writeMotorRaw(0);
}

} // namespace UMS
