/*
 * Turns height and step requests into stepper commands and tracks where the foot stands. A request
 * in millimetres is converted to steps, limited to the device range and dropped unless a
 * calibration has been started; what remains goes to the runner, whose callbacks cmdDone and
 * cmdFailed update the position and the flags. m_position is the shared centre: the commands are
 * given a pointer to it, and the script's offset message overwrites it. A configuration has to be
 * accepted before the first calibration, because calibration and moves run under the strategies it
 * picks.
 */
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"

#include "io/IOPI/CStepperRampProfile.h"
#include "io/UHD/CStepperCmdComposite.h"
#include "io/UHD/CStepperCmdExecutorMove.h"
#include "io/UHD/CStepperCmdExecutorScript.h"
#include "io/UHD/CStepperCmdMove.h"
#include "io/UHD/CStepperCmdScript.h"
#include "io/UHD/CStepperCmdTriggerUMSRestricted.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "presser_foot/PFPI/IPresserFootPressureMGR.h"
#include "presser_foot/PFPKR7/PFPKR7TraceZone.h"
#include "runtime/THMI/IThreadOwner.h"
#include "scripts/CMDI/CMDIVariableOrNumber.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace PFPKR7
{

namespace
{
// Stream formatting keeps the trace texts short: 39.5 gives "39.5", where std::to_string would
// give "39.500000".
std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Null when no manager is registered; the constructor then hands that null on to the runner.
OMThread* managerThread()
{
    PFPI::IPresserFootPressureMGR* manager = PFPI::IPresserFootPressureMGR::getInstance();
    return manager != nullptr ? manager->getThread() : nullptr;
}
} // namespace

// The members are initialised in the order of their declaration: m_thread comes first because the
// runner, built last, is given it. The callback is set in the body, when the members it touches
// exist.
CPFPStepperHandler::CPFPStepperHandler(IPresserFootStepperOwner* owner, OMThread* thread)
    : m_thread(thread != nullptr ? thread : managerThread()), m_owner(owner),
      m_positionObservable("PresserFootStepperPosition[mm]: ", traceZone, 0.0f),
      m_rampProfile(std::make_unique<IOPI::CStepperRampProfile>()),
      m_executor(std::make_unique<UHD::CStepperCmdExecutorMove>(STEPPER_NAME)),
      m_scriptExecutor(std::make_unique<UHD::CStepperCmdExecutorScript>()),
      m_clearanceTrigger(std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(CLEARANCE_WINDOW)),
      m_runner(std::make_unique<UHD::CStepperCmdRunner>(m_thread))
{
    m_runner->setCallback(this);
}

CPFPStepperHandler::~CPFPStepperHandler()
{
    // The commands refer to the executors, the trigger and the position: they go first.
    m_runner.reset();
}

// These names are the attributes of the stored record, and the refusals in checkConfiguration
// quote them, so a renamed attribute must change in both places.
void CPFPStepperHandler::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "DeviceUnitRangeMin", m_deviceUnitRangeMin);
    SERI::declare(context, "DeviceUnitRangeMax", m_deviceUnitRangeMax);
    SERI::declare(context, "CalibrationSteps", m_calibrationSteps);
    SERI::declare(context, "ConversionFactor", m_conversionFactor);
    SERI::declare(context, "StepPositionAfterCalibration", m_stepPositionAfterCalibration);
    SERI::declare(context, "CalibrationPosition", m_calibrationPosition);
    SERI::declare(context, "StepperRampStrategies", m_stepperRampStrategies);
}

// The strategy tree is emptied even when the load then fails, while m_moveStrategy and
// m_calibrateStrategy keep their former values until configure accepts a record.
bool CPFPStepperHandler::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // A collection is read into an empty tree only.
    m_stepperRampStrategies.clearChildren();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        PFPKR7::trace(TCSI::eError, std::string(className) + " could not be loaded");
        return false;
    }
    return configure();
}

// Returns the first obstacle found. ConversionFactor is the divisor in convertStepsToMm, so it
// cannot be 0. An inverted range would defeat limited: with a minimum of 100 and a maximum of 50,
// every target would become 50. Equal limits pass.
std::string CPFPStepperHandler::checkConfiguration()
{
    if (!std::isfinite(m_conversionFactor) || m_conversionFactor == 0.0)
        return "ConversionFactor " + number(m_conversionFactor) + " is no scale";
    if (!std::isfinite(m_calibrationPosition))
        return "CalibrationPosition " + number(m_calibrationPosition) + " is no height";
    if (m_deviceUnitRangeMin > m_deviceUnitRangeMax)
        return "DeviceUnitRangeMin " + std::to_string(m_deviceUnitRangeMin) +
               " is above DeviceUnitRangeMax " + std::to_string(m_deviceUnitRangeMax);
    // setStrategy falls back to "Default" and startCalibration runs under "Calibrate", so both
    // must be there before anything moves.
    for (const char* name : {"Default", "Calibrate"})
    {
        if (m_stepperRampStrategies.findByName(name).isNull())
            return std::string("StepperRampStrategies has no strategy \"") + name + "\"";
    }
    return {};
}

// The strategies are taken only after the check, so a refused record replaces neither of them and
// reports nothing to the owner.
bool CPFPStepperHandler::configure()
{
    const std::string refusal = checkConfiguration();
    if (!refusal.empty())
    {
        PFPKR7::trace(TCSI::eError, std::string(className) + ": " + refusal);
        return false;
    }
    m_moveStrategy = m_stepperRampStrategies.findByName("Default");
    m_calibrateStrategy = m_stepperRampStrategies.findByName("Calibrate");
    report(PARI::CNullableValue<int32_t>(), PARI::CNullableValue<int32_t>());
    return true;
}

// Mirrors the published height about the configured one: with 10.5 configured and 10.0 published
// the result is 0.5 + 10.5 = 11.0, with 11.0 published it is 10.0. A missing, non-numeric or
// non-finite value leaves the configured height. The parameter is read on each call, so a change
// counts from the next conversion on.
double CPFPStepperHandler::getCalibrationHeight() const
{
    const PARI::CParameterPtr published =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_PFP_CALIBRATION_POSITION);
    if (!PARI::CParameter::hasValue(published, PARI::TEMP, true))
        return m_calibrationPosition;
    const PARI::CVariant* value = published->getValue(PARI::TEMP, true);
    if (value == nullptr || !(value->isFloat() || value->isLong()))
        return m_calibrationPosition;
    const double p = value->getFloat();
    return std::isfinite(p) ? (m_calibrationPosition - p) + m_calibrationPosition
                            : m_calibrationPosition;
}

// With a calibration height of 10.5 mm, 39.5 steps per mm and the calibration point at step 0,
// 12.0 mm gives 59.25, cut to 59, and 9.0 mm gives -59. The device range is not applied here;
// moveToPosition does that.
int32_t CPFPStepperHandler::convertMmToSteps(double mm) const
{
    const double product = (mm - getCalibrationHeight()) * m_conversionFactor;
    // Limited before the cut, so no height converts beyond the 32-bit steps.
    double cut = 0.0;
    // NaN is taken out first, because clamp would pass it through and casting it to an integer is
    // undefined. It converts to the calibration point's step.
    if (std::isnan(product))
        cut = 0.0;
    else
        cut = std::trunc(
            std::clamp(product, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
    // Added in 64 bits, since two 32-bit values can exceed the range: 2000000000 + 1000000000 is
    // then limited to 2147483647 instead of overflowing.
    const int64_t steps =
        static_cast<int64_t>(m_stepPositionAfterCalibration) + static_cast<int64_t>(cut);
    return static_cast<int32_t>(std::clamp<int64_t>(steps, INT32_MIN, INT32_MAX));
}

// Undoes convertMmToSteps except for the cut: 12.0 mm became 59 steps, and 59 steps give 10.5 + 59
// / 39.5, about 11.99 mm.
double CPFPStepperHandler::convertStepsToMm(int32_t steps) const
{
    const double difference =
        static_cast<double>(static_cast<int64_t>(m_stepPositionAfterCalibration) - steps);
    return getCalibrationHeight() - difference / m_conversionFactor;
}

// A target outside the range goes to the nearer limit instead of being refused: with a range of 0
// to 500, 620 becomes 500.
int32_t CPFPStepperHandler::limited(int32_t steps) const
{
    if (steps < m_deviceUnitRangeMin)
        steps = m_deviceUnitRangeMin;
    if (steps > m_deviceUnitRangeMax)
        steps = m_deviceUnitRangeMax;
    return steps;
}

void CPFPStepperHandler::calibrate(SYMI::CStepTokenPtr token)
{
    startCalibration();
    token = nullptr;
}

// The abort comes first so that the calibration does not queue behind moves requested earlier.
void CPFPStepperHandler::startCalibration()
{
    m_runner->abortAll();
    // Set ahead of the motion, so the position reads as the calibration point until the script's
    // offset message corrects it.
    m_position = m_stepPositionAfterCalibration;
    auto* move = new UHD::CStepperCmdMove(nullptr, m_executor.get(), m_calibrateStrategy,
                                          m_stepPositionAfterCalibration, &m_position, nullptr);
    auto* script = new UHD::CStepperCmdScript(nullptr, m_scriptExecutor.get(), CALIBRATION_SCRIPT,
                                              &m_position);
    auto* composite =
        new UHD::CStepperCmdComposite(m_clearanceTrigger.get(), move, script, m_thread);
    // Noted before the runner gets the command, since cmdDone and cmdFailed recognise the
    // calibration by this pointer alone.
    m_calibration = composite;
    m_runner->runCmd(composite);
    // Moves are taken from now on; a failed calibration takes them back.
    m_calibrated = true;
}

void CPFPStepperHandler::moveToPositionMm(double mm)
{
    // Without this check NaN would send the foot to the calibration point and infinity would send
    // it to a range limit.
    if (!std::isfinite(mm))
    {
        PFPKR7::trace(TCSI::eWarning,
                      std::string(className) + ": move to " + number(mm) + " mm refused");
        return;
    }
    const int32_t steps = convertMmToSteps(mm);
    // This is the height asked for, set before moveToPosition limits or drops the request, so it
    // can differ from where the foot goes.
    m_positionObservable.setValue(static_cast<float>(mm));
    moveToPosition(steps);
}

void CPFPStepperHandler::moveToPosition(int32_t steps)
{
    // Limited before the comparison below, so that a foot standing at a maximum of 500 counts as
    // already there when 620 is requested.
    steps = limited(steps);
    if (!m_calibrated)
        return;
    // The position is the last finished command's: while a move runs, a request back to it
    // must still go behind that move.
    if (steps == m_position && isStepperIdle())
    {
        // The owner still gets a report, so a request that needs no motion ends like a move that
        // has arrived.
        report(PARI::CNullableValue<int32_t>(steps), PARI::CNullableValue<int32_t>());
        return;
    }
    runMove(steps);
    report(PARI::CNullableValue<int32_t>(), PARI::CNullableValue<int32_t>(steps));
    m_moving = true;
}

void CPFPStepperHandler::moveToPositionDirect(int32_t steps)
{
    // The hop aims at a measured height plus its lift: the stop is as near as for any move.
    steps = limited(steps);
    if (!m_calibrated)
        return;
    // Kept for getDirectTarget even when the foot already stands there and no command is run.
    m_directTarget = steps;
    if (steps != m_position || !isStepperIdle())
        runMove(steps);
}

void CPFPStepperHandler::runMove(int32_t steps)
{
    // The empty value goes out before the command does: in the other order an early cmdDone could
    // publish the height first, and the empty value would then replace it.
    publishPosition(nullptr);
    m_runner->runCmd(new UHD::CStepperCmdMove(nullptr, m_executor.get(), m_moveStrategy, steps,
                                              &m_position, nullptr));
}

// The ramp profile is not recalculated here; after a change of strategy getRampTime answers for
// the old one until calculateRampProfile runs again.
void CPFPStepperHandler::setStrategy(const std::string& name)
{
    const IOPI::IStepperRampStrategyPtr found = m_stepperRampStrategies.findByName(name);
    m_moveStrategy = found.isNull() ? m_stepperRampStrategies.findByName("Default") : found;
}

// Only the distance counts, so -300 and 300 give the same profile. The magnitude is taken in 64
// bits and limited, because that of INT32_MIN is one more than int32_t holds. Without a strategy
// the former profile stays.
void CPFPStepperHandler::calculateRampProfile(int32_t steps)
{
    if (m_moveStrategy.isNull())
        return;
    m_rampProfile->calculate(m_moveStrategy,
                             static_cast<int32_t>(std::min<int64_t>(std::llabs(steps), INT32_MAX)));
}

// Reads the profile calculated last, which must reach at least this far: after
// calculateRampProfile(300), 200 steps can be asked for but 400 cannot.
int32_t CPFPStepperHandler::getRampTime(int32_t steps) const
{
    return m_rampProfile->getMaximum(
        static_cast<int32_t>(std::min<int64_t>(std::llabs(steps), INT32_MAX)));
}

// Fills steps even when it returns false; the value is then the last one known, not where the
// running move will end.
bool CPFPStepperHandler::getPositionSteps(int32_t& steps) const
{
    steps = m_position;
    return !m_moving;
}

bool CPFPStepperHandler::getPositionMm(double& mm) const
{
    // The stored height was fixed when the last command ended, so a calibration position published
    // since then does not alter it.
    mm = m_positionMmKnown ? m_positionMm : convertStepsToMm(m_position);
    return !m_moving;
}

void CPFPStepperHandler::receive(const MSGI::CMsgValue& message)
{
    if (message.getValueName() != OFFSET_VALUE)
        return;
    int32_t offset = 0;
    // The offset counts downwards: with the calibration point at step 0, an offset of 120 gives
    // -120. A value that yields no whole number is mapped to one above INT32_MAX, so the range
    // check below catches it together with real overflows.
    const int64_t position = CMDI::truncateToLong(message.getValue(), offset)
                                 ? static_cast<int64_t>(m_stepPositionAfterCalibration) - offset
                                 : static_cast<int64_t>(INT32_MAX) + 1;
    if (position < INT32_MIN || position > INT32_MAX)
    {
        PFPKR7::trace(TCSI::eWarning, std::string(className) + ": " + OFFSET_VALUE + " " +
                                          number(message.getValue()) + " ignored");
        return;
    }
    m_position = static_cast<int32_t>(position);
}

void CPFPStepperHandler::receive(const PFPI::CMsgPFPStepperStrategy& message)
{
    setStrategy(message.getStrategy());
}

// With another move queued behind the one that has just ended the answer is still false, so a new
// request joins the queue rather than being taken as already there.
bool CPFPStepperHandler::isStepperIdle() const
{
    return !m_runner->isBusy() || (m_commandEnding && m_runner->getPendingCount() == 0);
}

void CPFPStepperHandler::cmdDone(UHD::IStepperCmd* command)
{
    // Cleared at once, because a pointer left behind could match a later command made at the same
    // address.
    if (command == m_calibration)
        m_calibration = nullptr;
    // Position, height and flag are settled before the report, because the owner may read them or
    // request a move from inside it.
    m_position = command->getTargetPosition();
    m_positionMm = convertStepsToMm(m_position);
    m_positionMmKnown = true;
    m_moving = false;
    // The owner may ask for the next move while it hears of this one's end.
    m_commandEnding = true;
    report(PARI::CNullableValue<int32_t>(m_position), PARI::CNullableValue<int32_t>());
    m_commandEnding = false;
    const float mm = static_cast<float>(m_positionMm);
    publishPosition(&mm);
}

void CPFPStepperHandler::cmdFailed(UHD::IStepperCmd* command)
{
    if (command != m_calibration)
        return;
    // The foot stands nowhere known: no move until the next calibration.
    m_calibration = nullptr;
    // Clearing this flag turns away new requests in both move methods; abortAll below removes
    // those accepted while the calibration was still running.
    m_calibrated = false;
    m_moving = false;
    m_runner->abortAll();
    PFPKR7::trace(TCSI::eError, std::string(className) + ": calibration " + CALIBRATION_SCRIPT +
                                    " failed; moves are dropped until the next calibration");
}

// Two nulls mean that the position is unknown, a position alone that the foot rests, a next
// position alone that a move runs. Without an owner the report is dropped.
void CPFPStepperHandler::report(const PARI::CNullableValue<int32_t>& position,
                                const PARI::CNullableValue<int32_t>& nextPosition)
{
    if (m_owner != nullptr)
        m_owner->stepperStateChanged(position, nextPosition);
}

// The two bounds travel with the parameter and do not limit the height here. A null height sends
// the bounds without a value.
void CPFPStepperHandler::publishPosition(const float* mm)
{
    send(PARI::CParameterPtr(new PARI::CParameter(
        PARI::TAV_PRESSER_FOOT_STEPPER_POSITION, mm != nullptr ? new PARI::CVariant(*mm) : nullptr,
        new PARI::CVariant(PUBLISHED_MIN_MM), new PARI::CVariant(PUBLISHED_MAX_MM))));
}

} // namespace PFPKR7
