/*
 * Drives the fabric feed stepper from messages: a feed in millimetres or steps becomes an absolute
 * target, and the runner executes the commands that move there, inside the main-shaft window or at
 * once. m_target is the position last asked for, m_position the one last reached, and m_diff the
 * rounding remainder carried into the next feed. When a command ends, cmdDone updates the position
 * and sends the state report. While m_default is null, before the configuration, feeds, moves and
 * calibrations are dropped. CFFYMaxSpeed works beside this and limits the main shaft from the
 * announced feed range.
 */
#include "actuators/FFYQD5/CFFYHandler.h"

#include "actuators/FFYQD5/FFYQD5TraceZone.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/UHD/CStepperCmdCalibrate.h"
#include "io/UHD/CStepperCmdComposite.h"
#include "io/UHD/CStepperCmdExecutorMove.h"
#include "io/UHD/CStepperCmdMove.h"
#include "io/UHD/CStepperCmdNoMove.h"
#include "io/UHD/CStepperCmdTriggerUMSRestricted.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OXF.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace FFYQD5
{

namespace
{
// Uses the stream's default of six significant digits, so 0.1234567 reads 0.123457; infinities and
// not-a-number values come out as words.
std::string valueText(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Far beyond any step range, yet exact in a double and safe to cast.
constexpr double CAST_LIMIT = 1e15;

// Cuts to the int32_t range instead of wrapping: 2147483648 becomes 2147483647.
int32_t saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace

CFFYHandler::CFFYMaxSpeed::CFFYMaxSpeed()
{
    registerWindow(WINDOW_NAME, 0);
}

// A limit already sent is not computed again; the new values count from the next traversing range
// on.
void CFFYHandler::CFFYMaxSpeed::setLimits(double maxSpeed, double maxSpeedStitchLength,
                                          double maxSpeedSlope)
{
    m_maxSpeed = maxSpeed;
    m_maxSpeedStitchLength = maxSpeedStitchLength;
    m_maxSpeedSlope = maxSpeedSlope;
}

void CFFYHandler::CFFYMaxSpeed::receive(const FFYI::CMsgFFYSetMaxTraversingRangeMm& message)
{
    updateSpeedLimit(message.getMaxTraversingRangeMmLowerBound(),
                     message.getMaxTraversingRangeMmUpperBound());
}

// The feed farthest from zero decides. With a maximum speed of 4000, a stitch length of 3 and a
// slope of 500, the range -2 to 5 gives 4000 + (3 - 5) * 500 = 3000 rpm. A message goes out only
// when the limit changes.
void CFFYHandler::CFFYMaxSpeed::updateSpeedLimit(double lower, double upper)
{
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return;
    const double a = std::fabs(lower);
    const double b = std::fabs(upper);
    const double m = a > b ? a : b;
    if (m > m_maxSpeedStitchLength)
    {
        const double computed = m_maxSpeed + (m_maxSpeedStitchLength - m) * m_maxSpeedSlope;
        // A limit of 0 or below would read as a huge speed: the slowest limit is 1 rpm.
        int32_t rpm = 1;
        // The upper cut keeps a computed limit from equalling UNLIMITED, which marks that no limit
        // is set. A result that is no number fails the comparison and leaves 1 rpm.
        if (computed >= 1.0)
            rpm = static_cast<int32_t>(std::min(computed, static_cast<double>(UNLIMITED - 1)));
        if (rpm == m_currentLimitRpm)
            return;
        m_currentLimitRpm = rpm;
        static_cast<void>(UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedSender::send(
            static_cast<uint32_t>(rpm), std::string(WINDOW_NAME), false));
        return;
    }
    // The way back to no limit is sent once, as a minimum window time of 0 for the same window.
    if (m_currentLimitRpm == UNLIMITED)
        return;
    m_currentLimitRpm = UNLIMITED;
    static_cast<void>(
        UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeSender::send(
            0u, std::string(WINDOW_NAME), false));
}

CFFYHandler::CFFYHandler(OMThread* thread)
    : m_thread(thread), m_profile(std::make_unique<IOPI::CStepperRampProfile>()),
      m_paramSet(std::make_unique<PARI::CPublicParamSetPacker>(PARAMETER_SET_NAME)),
      m_executor(std::make_unique<UHD::CStepperCmdExecutorMove>(STEPPER_NAME)),
      m_trigger(std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(WINDOW_NAME)),
      m_maxSpeed(std::make_unique<CFFYMaxSpeed>()),
      m_adjustment(std::make_unique<CFFYStepperAdjustment>()),
      m_runner(std::make_unique<UHD::CStepperCmdRunner>(thread))
{
    // The callback must be in place before the first command runs, because cmdDone keeps
    // m_position and sends the reports.
    m_runner->setCallback(this);
    subscribe(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, true);
}

CFFYHandler::~CFFYHandler()
{
    // The commands refer to the executor, the trigger and the profile: they go first.
    m_runner.reset();
    m_trigger.reset();
}

// These names tie the members to the stored configuration that readConfiguration loads. The device
// mapping origin read here may be replaced by the feed-dog balance in configure.
void CFFYHandler::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "LogicalUnitRangeMin", m_logicalUnitRangeMin);
    SERI::declare(context, "LogicalUnitRangeMax", m_logicalUnitRangeMax);
    SERI::declare(context, "LogicalUnitMappingOrigin", m_logicalUnitMappingOrigin);
    SERI::declare(context, "DeviceUnitRangeMin", m_deviceUnitRangeMin);
    SERI::declare(context, "DeviceUnitRangeMax", m_deviceUnitRangeMax);
    SERI::declare(context, "DeviceUnitMappingOrigin", m_deviceUnitMappingOrigin);
    SERI::declare(context, "CalibrationSteps", m_calibrationSteps);
    SERI::declare(context, "StepPositionAfterCalibration", m_stepPositionAfterCalibration);
    SERI::declare(context, "UseStepRemainder", m_useStepRemainder);
    SERI::declare(context, "MaxSpeed", m_maxSpeedRpm);
    SERI::declare(context, "MaxSpeedStitchLength", m_maxSpeedStitchLength);
    SERI::declare(context, "MaxSpeedSlope", m_maxSpeedSlope);
    SERI::declare(context, "StepperRampStrategies", m_stepperRampStrategies);
}

// The order matters: configure needs the loaded members, and its balanceOrigin reads the parameter
// set, so both must be ready before it runs.
bool CFFYHandler::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // Strategies of an earlier load are dropped before the new ones come in.
    m_stepperRampStrategies.clearChildren();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        FFYQD5::trace(TCSI::eError, std::string(className) + " could not be loaded");
        return false;
    }
    if (!m_paramSet->initialize())
    {
        FFYQD5::trace(TCSI::eError, std::string("the parameter set \"") + PARAMETER_SET_NAME +
                                        "\" could not be loaded");
        return false;
    }
    // A machine without a stored table converts steps to millimetres by nothing.
    static_cast<void>(m_adjustment->loadTable());
    return configure();
}

// Returns the first fault as text, or an empty text when the configuration can be used.
std::string CFFYHandler::checkConfiguration()
{
    if (!std::isfinite(m_logicalUnitRangeMin))
        return "LogicalUnitRangeMin " + valueText(m_logicalUnitRangeMin) + " is no number";
    if (!std::isfinite(m_logicalUnitRangeMax))
        return "LogicalUnitRangeMax " + valueText(m_logicalUnitRangeMax) + " is no number";
    // Equal ends would make stepsPerMm divide by zero.
    if (m_logicalUnitRangeMin == m_logicalUnitRangeMax)
        return "LogicalUnitRangeMin " + valueText(m_logicalUnitRangeMin) +
               " equals LogicalUnitRangeMax";
    // Equal step ends would give a factor of 0, by which roundedSteps divides to get the
    // remainder.
    if (m_deviceUnitRangeMin == m_deviceUnitRangeMax)
        return "DeviceUnitRangeMin " + std::to_string(m_deviceUnitRangeMin) +
               " equals DeviceUnitRangeMax";
    if (!std::isfinite(m_logicalUnitMappingOrigin))
        return "LogicalUnitMappingOrigin " + valueText(m_logicalUnitMappingOrigin) +
               " is no number";
    // Forward and Back are not required, since configure puts the Default strategy in their place.
    static const char* const required[] = {"Default", "Calibrate", "CurrentOff"};
    for (const char* name : required)
    {
        if (m_stepperRampStrategies.findByName(name).isNull())
            return std::string("StepperRampStrategies has no strategy \"") + name + "\"";
    }
    return {};
}

bool CFFYHandler::configure()
{
    // The check comes before any strategy is taken over, so after a refusal at the first start
    // m_default is still null and no move is made.
    const std::string refusal = checkConfiguration();
    if (!refusal.empty())
    {
        FFYQD5::trace(TCSI::eError, std::string(className) + ": " + refusal);
        return false;
    }
    m_default = m_stepperRampStrategies.findByName("Default");
    m_calibrate = m_stepperRampStrategies.findByName("Calibrate");
    m_currentOffStrategy = m_stepperRampStrategies.findByName("CurrentOff");
    m_forward = m_stepperRampStrategies.findByName("Forward");
    m_back = m_stepperRampStrategies.findByName("Back");
    if (m_forward.isNull())
        m_forward = m_default;
    if (m_back.isNull())
        m_back = m_default;
    // The ramp profile is sized for the longest travel, and the window time is later looked up in
    // it.
    m_profile->calculate(m_default, getTravelRange());
    m_maxSpeed->setLimits(m_maxSpeedRpm, m_maxSpeedStitchLength, m_maxSpeedSlope);
    m_deviceUnitMappingOrigin = balanceOrigin();
    findProbeOutput();
    m_diff = 0.0;
    // The report carries the mapping but a null position, because no command has reached one yet.
    sendState(PARI::CNullableValue<int32_t>());
    return true;
}

// The balance replaces the configured origin, it is not added to it. The product is formed in 64
// bits and saturated, so a large balance cannot wrap.
int32_t CFFYHandler::balanceOrigin() const
{
    PARI::CParameterPtr balance;
    m_paramSet->getParameter(balance, PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT);
    // A set without the balance keeps the configured origin.
    if (!PARI::CParameter::hasValue(balance, PARI::TEMP, true))
        return m_deviceUnitMappingOrigin;
    const PARI::CVariant* value = balance->getValue(PARI::TEMP, true);
    if (value == nullptr || !value->isNumeric())
        return m_deviceUnitMappingOrigin;
    return saturated(static_cast<int64_t>(BALANCE_STEPS) * value->getLong());
}

// The probe output is optional: without it the handler works on silently. The pointer is kept and
// given to the trigger only after opening, activating and writing 0 to it.
void CFFYHandler::findProbeOutput()
{
    m_probeOutput = nullptr;
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr || !points->hasIOPoint(m_probeOutputName))
        return;
    IOPI::IDigitalOutput* output =
        IOPI::IDigitalOutput::castFrom(points->getIOPoint(m_probeOutputName));
    if (output == nullptr || !output->open() || !output->activate())
        return;
    static_cast<void>(output->write(0));
    m_probeOutput = output;
    m_trigger->setSignalOutput(m_probeOutput);
}

// The larger of the step range and the calibration run, without its sign: a range of -100 to 250
// with -400 calibration steps gives 400. The 64-bit difference cannot overflow.
int32_t CFFYHandler::getTravelRange() const
{
    const int64_t device =
        std::llabs(static_cast<int64_t>(m_deviceUnitRangeMax) - m_deviceUnitRangeMin);
    const int64_t calibration = std::llabs(static_cast<int64_t>(m_calibrationSteps));
    return static_cast<int32_t>(std::min<int64_t>(std::max(device, calibration), INT32_MAX));
}

// The factor is linear: -100 to 100 steps over -5 to 5 mm gives 20 steps per millimetre.
// Converting before subtracting avoids an integer overflow.
double CFFYHandler::stepsPerMm() const
{
    const double spanSteps =
        static_cast<double>(m_deviceUnitRangeMax) - static_cast<double>(m_deviceUnitRangeMin);
    const double spanMm =
        static_cast<double>(m_logicalUnitRangeMax) - static_cast<double>(m_logicalUnitRangeMin);
    return spanSteps / spanMm;
}

// Rounds to the nearest whole step, halves away from zero, and returns in unrealised the
// millimetres lost by it. At 20 steps per millimetre, 1.23 mm is 24.6 steps, so 25 are returned
// and unrealised is -0.02 mm.
int64_t CFFYHandler::roundedSteps(double shiftedMm, double& unrealised) const
{
    const double factor = stepsPerMm();
    // Without a configuration the mapping is no number: nothing is moved then.
    if (std::isnan(factor * shiftedMm))
    {
        unrealised = 0.0;
        return 0;
    }
    // A huge feed is cut before the cast; the range clamps it anyway.
    const double x = std::clamp(factor * shiftedMm, -CAST_LIMIT, CAST_LIMIT);
    const double rounded = x >= 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    unrealised = (x - rounded) / factor;
    return static_cast<int64_t>(rounded);
}

// Clamps before the origin is added, so the range is relative to the origin: with a range of -100
// to 100 and an origin of 12, a relative 150 becomes 100 and the position 112.
int32_t CFFYHandler::toPosition(int64_t relative) const
{
    if (relative > m_deviceUnitRangeMax)
        relative = m_deviceUnitRangeMax;
    else if (relative < m_deviceUnitRangeMin)
        relative = m_deviceUnitRangeMin;
    return saturated(relative + m_deviceUnitMappingOrigin);
}

// Changes mm in place: on return it is relative to the logical mapping origin. The rounding
// remainder is dropped, so m_diff stays as it was.
bool CFFYHandler::mmToSteps(double& mm, int32_t& steps) const
{
    mm -= m_logicalUnitMappingOrigin;
    double unrealised = 0.0;
    steps = toPosition(roundedSteps(mm, unrealised));
    return true;
}

// Looks the step up in the adjustment table instead of dividing by stepsPerMm, so converting there
// and back need not give the same value. On false, mm is left untouched.
bool CFFYHandler::stepsToMm(const int32_t& steps, double& mm)
{
    int32_t relative = saturated(static_cast<int64_t>(steps) - m_deviceUnitMappingOrigin);
    double row = 0.0;
    if (!m_adjustment->lookupBySteps(relative, row))
        return false;
    mm = row + m_logicalUnitMappingOrigin;
    return true;
}

void CFFYHandler::receive(const FFYI::CMsgFFYSetWorkFeedMm& message)
{
    const float feed = message.getFeedMm();
    if (m_default.isNull())
        return;
    // A feed that is no number would otherwise count as 0 steps and send the feed to its origin.
    if (!std::isfinite(feed))
    {
        FFYQD5::trace(TCSI::eWarning, "work feed " + valueText(feed) + " ignored");
        return;
    }
    double realMm = feed;
    // With 20 steps per millimetre and origins of 0, repeated feeds of 1.23 mm become 25 steps
    // with -0.02 mm left, then 1.21 mm, which is 24 steps with 0.01 mm left. The average thus
    // stays near the feed asked for.
    if (m_useStepRemainder)
        realMm += m_diff;
    // The remainder is what the rounding to whole steps left; the clamping is not carried.
    const double shifted = realMm - m_logicalUnitMappingOrigin;
    const int32_t steps = toPosition(roundedSteps(shifted, m_diff));
    m_realMm = realMm;
    // A feed that rounds to the same target queues no further move, but its remainder and m_realMm
    // have already been taken over.
    if (steps == m_target)
        return;
    // Recorded even while the current is off, because the calibration after switching on returns
    // to this target.
    m_target = steps;
    if (m_currentOff)
        return;
    // Being at the target is not enough while the runner is busy: a command still waiting or
    // running may lead away from it.
    if (m_target == m_position && !m_runner->isBusy())
        return;
    const IOPI::IStepperRampStrategyPtr strategy = m_position < m_target ? m_forward : m_back;
    m_runner->runCmd(new UHD::CStepperCmdMove(m_trigger.get(), m_executor.get(), strategy, m_target,
                                              &m_position, m_profile.get()));
}

// The position is used as it comes: neither the origin nor the range clamp of toPosition is
// applied.
void CFFYHandler::receive(const FFYI::CMsgFFYMoveToPositionSteps& message)
{
    // Before the configuration there is no strategy to move with.
    if (m_default.isNull())
        return;
    if (message.getPositionSteps() == m_target)
        return;
    m_target = message.getPositionSteps();
    if (m_currentOff || (m_target == m_position && !m_runner->isBusy()))
        return;
    const bool immediate = message.getBehavior() != 0;
    // Must come before the new move is handed over, or that move would be dropped with the others.
    if (immediate)
        m_runner->abortAll();
    // Keeps the feed for the next report in step with the target. Without a table entry m_realMm
    // keeps its former value.
    static_cast<void>(stepsToMm(m_target, m_realMm));
    // The remainder belongs to a chain of feeds, which this absolute move breaks.
    m_diff = 0.0;
    m_runner->runCmd(new UHD::CStepperCmdMove(immediate ? nullptr : m_trigger.get(),
                                              m_executor.get(), m_default, m_target, &m_position,
                                              m_profile.get()));
}

// Drops all commands, then runs the calibration and the way back to m_target as one composite. The
// two parts have no trigger of their own: only the composite waits for the window, or does not
// when immediate is set.
void CFFYHandler::calibrate(bool immediate)
{
    if (m_currentOff || m_default.isNull())
        return;
    m_runner->abortAll();
    m_position = m_stepPositionAfterCalibration;
    auto* run = new UHD::CStepperCmdCalibrate(nullptr, m_executor.get(), m_calibrate,
                                              m_stepPositionAfterCalibration, m_calibrationSteps,
                                              &m_position);
    auto* back = new UHD::CStepperCmdMove(nullptr, m_executor.get(), m_default, m_target,
                                          &m_position, m_profile.get());
    m_runner->runCmd(
        new UHD::CStepperCmdComposite(immediate ? nullptr : m_trigger.get(), run, back, m_thread));
}

void CFFYHandler::receive(const FFYI::CMsgFFYCalibrate& message)
{
    calibrate(message.getBehavior() != 0);
}

// The no-move command has no trigger, so it does not wait for the window. From then on
// m_currentOff holds back feeds, moves and calibrations, while new targets are still recorded.
void CFFYHandler::switchCurrentOff()
{
    m_runner->abortAll();
    if (!m_currentOffStrategy.isNull())
        m_runner->runCmd(new UHD::CStepperCmdNoMove(nullptr, m_executor.get(), m_currentOffStrategy,
                                                    &m_position));
    m_currentOff = true;
}

void CFFYHandler::receive(const FFYI::CMsgFFYSetCurrent& message)
{
    if (message.getCurrentSetting() != 0)
    {
        switchCurrentOff();
        return;
    }
    // Switching on twice calibrates only once. A stepper without current does not hold its
    // position, so the known one can no longer be relied on.
    if (m_currentOff)
    {
        // Must be cleared first, since calibrate returns at once while it is set.
        m_currentOff = false;
        calibrate(false);
    }
}

// Finds the largest step distance one stroke can cover in the range and sets the trigger's minimum
// window time from the ramp profile. Without a table, at 20 steps per millimetre and origins of 0,
// lo 0, hi 3 and stroke 2 give 40 steps from a single try.
void CFFYHandler::receive(const FFYI::CMsgFFYSetMaxTraversingRangeMm& message)
{
    const double lo = message.getMaxTraversingRangeMmLowerBound();
    const double hi = message.getMaxTraversingRangeMmUpperBound();
    const double stroke = message.getMaxStroke();
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(stroke))
    {
        FFYQD5::trace(TCSI::eWarning, "traversing range " + valueText(lo) + ".." + valueText(hi) +
                                          " stroke " + valueText(stroke) + " ignored");
        return;
    }
    // Before the configuration there is no profile to ask.
    if (m_profile->getSize() == 0)
        return;
    double m = lo;
    int32_t first = 0;
    mmToSteps(m, first);
    // Without a stroke the feed does not move between stitches, so no window time is needed.
    if (stroke <= 0.0 || lo == hi)
    {
        m_trigger->setMinWindowTime(0);
        return;
    }
    // With the adjustment table the stroke is tried from every step position of the range;
    // without it once, from lo. The device range bounds the walk.
    const int64_t last =
        static_cast<int64_t>(std::max(m_deviceUnitRangeMin, m_deviceUnitRangeMax)) +
        m_deviceUnitMappingOrigin;
    int64_t sLo = first;
    int64_t maxDelta = 0;
    for (;;)
    {
        double m2 = m + stroke;
        int32_t s2 = 0;
        mmToSteps(m2, s2);
        maxDelta = std::max(maxDelta, static_cast<int64_t>(s2) - sLo);
        // Goes on to the next start position; the walk ends when the stroke reaches hi, the device
        // range is used up or the table has no entry.
        ++sLo;
        if (m2 >= hi || sLo > last)
            break;
        if (!stepsToMm(static_cast<int32_t>(sLo), m))
            break;
    }
    // The last index of the profile is its size less one, so a longer distance is cut to it.
    const auto delta = static_cast<int32_t>(
        std::min<int64_t>(maxDelta, static_cast<int64_t>(m_profile->getSize()) - 1));
    // Both directions are asked and the longer time counts, as the ramps may differ.
    const int32_t time = std::max(m_profile->getMaximum(delta), m_profile->getMaximum(-delta));
    m_trigger->setMinWindowTime(static_cast<uint32_t>(std::max(time, 0)));
}

// Only m_default changes: step moves and the way back after a calibration use it, while work feeds
// keep the Forward and Back strategies taken by configure.
void CFFYHandler::selectDefault(const std::string& name)
{
    IOPI::IStepperRampStrategyPtr found = m_stepperRampStrategies.findByName(name);
    m_default = found.isNull() ? m_stepperRampStrategies.findByName("Default") : found;
}

void CFFYHandler::receive(const FFYI::CMsgFFYStepperStrategy& message)
{
    selectDefault(message.getStrategy());
}

// Any other sub-mode goes back to "Default", which also ends a choice made by
// CMsgFFYStepperStrategy.
void CFFYHandler::receive(const MACI::CMsgMACSystemModeChanged& message)
{
    selectDefault(message.getSubMode() == CALIBRATION_BUTTONHOLE ? "LMSCalibration" : "Default");
}

// The new origin counts from the next work feed on; no move starts here. The remainder is cleared,
// and the report tells the new origin with the position unchanged.
void CFFYHandler::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true) ||
        parameter->getId() != PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT)
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (value == nullptr || !value->isNumeric())
        return;
    m_deviceUnitMappingOrigin = saturated(static_cast<int64_t>(BALANCE_STEPS) * value->getLong());
    m_diff = 0.0;
    sendState(PARI::CNullableValue<int32_t>(m_position));
}

// Inside the window the calling thread is held for SETTLE_MS before the position counts as reached
// and is reported.
void CFFYHandler::cmdDone(UHD::IStepperCmd* command)
{
    if (m_trigger->isInWindow())
        OXF::delay(SETTLE_MS);
    m_position = command->getTargetPosition();
    sendState(PARI::CNullableValue<int32_t>(m_position));
}

// m_realMm includes the carried remainder, so the second 1.23 mm feed of the example above is
// reported as 1.21 mm. A null position also makes the feed null.
void CFFYHandler::sendState(const PARI::CNullableValue<int32_t>& position)
{
    // The first report after the configuration has neither position nor feed.
    const PARI::CNullableValue<double> mm =
        position.isNull() ? PARI::CNullableValue<double>() : PARI::CNullableValue<double>(m_realMm);
    static_cast<void>(m_stateSender.send(position, mm, m_deviceUnitRangeMin, m_deviceUnitRangeMax,
                                         m_logicalUnitRangeMin, m_logicalUnitRangeMax,
                                         m_deviceUnitMappingOrigin, m_logicalUnitMappingOrigin));
}

} // namespace FFYQD5
