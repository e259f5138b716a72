/*
 * Turns tension requests, mode messages and calibration values into stepper commands, and reports
 * the positions and tensions reached. A tension becomes steps by the calibrated line when its
 * values are published, else by the configured table; the result goes to m_target and moves are
 * queued on m_runner. When a command ends, cmdDone sets m_position, sends the state and then
 * starts the next leg or publishes the tension. m_noTension and m_fixedTension shut out followed
 * tensions, and m_tensionOwed remembers one that has to wait for the calibration.
 * readConfiguration has to succeed before any move, since it provides the table and the ramp
 * strategies.
 */
#include "actuators/TTAKR7/CTTAHandler.h"

#include "actuators/TTAKR7/TTAKR7TraceZone.h"
#include "io/UHD/CStepperCmdExecutorMove.h"
#include "io/UHD/CStepperCmdMove.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "scripts/CMDI/CMDIVariableOrNumber.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <sstream>

namespace TTAKR7
{

namespace
{

// The table's grid: the single-precision 0.1, widened.
const double TABLE_STEP = static_cast<double>(0.1f);

// Text for traces in the stream's default format of six significant digits: 0.123456789 gives
// "0.123457".
std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Step sums are formed in 64 bits and checked here before they are narrowed: 2147483640 plus an
// adjustment of 10 is 2147483650 and does not fit.
bool fitsLong(int64_t value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

// The effective value of the last published parameter of an id, kept alive with it; null when
// the parameter has no value or one that is no number.
class CLastValue
{
public:
    explicit CLastValue(int id) : m_parameter(PARI::CMsgPARParameterChanged::getLastParameter(id))
    {
        if (!PARI::CParameter::hasValue(m_parameter, PARI::TEMP, true))
            return;
        m_known = true;
        const PARI::CVariant* value = m_parameter->getValue(PARI::TEMP, true);
        if (value != nullptr && (value->isBool() || value->isLong() || value->isFloat()))
            m_value = value;
    }
    // The parameter has a value, of whatever type.
    bool isKnown() const { return m_known; }
    // Valid only after the bool test has succeeded; without a number the pointer is null.
    const PARI::CVariant* operator->() const { return m_value; }
    explicit operator bool() const { return m_value != nullptr; }

private:
    // Holds the reference that keeps m_value valid, since m_value points into this parameter.
    PARI::CParameterPtr m_parameter;
    bool m_known = false;
    const PARI::CVariant* m_value = nullptr;
};

} // namespace

CTTAHandler::CTTAHandler(OMThread* thread)
    : m_thread(thread),
      m_paramSetPacker(std::make_unique<PARI::CPublicParamSetPacker>(PARAMETER_SET)),
      m_moveExecutor(std::make_unique<UHD::CStepperCmdExecutorMove>(STEPPER_NAME)),
      m_calibration(STEPPER_NAME, CALIBRATION_SCRIPT),
      m_runner(std::make_unique<UHD::CStepperCmdRunner>(thread))
{
    // From here on the ends of commands come back through cmdDone and cmdFailed, which carry the
    // sequence of moves forward.
    m_runner->setCallback(this);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
        PARI::TAV_THREAD_TENSION_ADJUSTMENT, true);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
        PARI::TAV_THREAD_TENSION, true);
}

CTTAHandler::~CTTAHandler()
{
    // The commands refer to the executors and the position: they go first.
    m_runner.reset();
    // The last report told where this handler's stepper stood; without the handler it stands
    // for nothing, and a handler made later in this process reports afresh.
    TTAI::CMsgTTAStepperStateChanged::resetLastMessage();
}

void CTTAHandler::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "StepOffsetThreadTensionAdjustment",
                  m_stepOffsetThreadTensionAdjustment);
    SERI::declare(context, "Gradient_M", m_gradientM);
    SERI::declare(context, "DefaultNoTensionPosition", m_defaultNoTensionPosition);
    SERI::declare(context, "TAV_THREAD_TENSION_MAX", m_tensionMax);
    SERI::declare(context, "TAV_THREAD_TENSION_MIN", m_tensionMin);
    SERI::declare(context, "TAV_THREAD_TENSION_TABLE", m_tensionTable);
    SERI::declare(context, "DeviceUnitRangeMin", m_deviceUnitRangeMin);
    SERI::declare(context, "DeviceUnitRangeMax", m_deviceUnitRangeMax);
    SERI::declare(context, "CalibrationSteps", m_calibrationSteps);
    SERI::declare(context, "StepPositionAfterCalibration", m_stepPositionAfterCalibration);
    SERI::declare(context, "HysteresisOffset", m_hysteresisOffset);
    SERI::declare(context, "MinimalThreadTension", m_minimalThreadTension);
    SERI::declare(context, "CalibrationTensionLow", m_calibrationTensionLow);
    SERI::declare(context, "CalibrationTensionHigh", m_calibrationTensionHigh);
    SERI::declare(context, "TensionTurningPoint", m_tensionTurningPoint);
    SERI::declare(context, "TensionHighFactor", m_tensionHighFactor);
    SERI::declare(context, "StepperRampStrategies", m_stepperRampStrategies);
}

bool CTTAHandler::readConfiguration()
{
    // loadObject fills the members through serializeAttributes, so the checks in configure can run
    // only after it.
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // A collection is read into an empty vector only.
    m_stepperRampStrategies.clearChildren();
    m_tensionTable.clear();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        trace(TCSI::eError, std::string(className) + " could not be loaded");
        return false;
    }
    // A set that cannot be read leaves the handler on its table: said, not fatal, as for every
    // owner of a damaged set.
    if (!m_paramSetPacker->initialize())
        trace(TCSI::eError,
              std::string("the parameter set ") + PARAMETER_SET + " could not be loaded");
    return configure();
}

// Returns the first refusal as text, or an empty string when the conversions can work with the
// values.
std::string CTTAHandler::checkConfiguration()
{
    if (!std::isfinite(m_tensionMin) || !std::isfinite(m_tensionMax) ||
        !(m_tensionMin < m_tensionMax))
        return "TAV_THREAD_TENSION_MIN " + number(m_tensionMin) +
               " is not below TAV_THREAD_TENSION_MAX " + number(m_tensionMax);
    // One entry per tenth from MIN up to MAX, counted on the grid the conversion searches, and
    // at least two.
    size_t required = 0;
    // Counting stops one past the table's size, which is enough to refuse it and bounds the loop
    // for a huge MAX. MIN 0 and MAX 1 need ten entries, for 0.0 to 0.9; the last one then also
    // stands for the tensions up to 1.0.
    const size_t size = m_tensionTable.size();
    while (required <= size &&
           static_cast<double>(m_tensionMin) + static_cast<double>(required) * TABLE_STEP <
               static_cast<double>(m_tensionMax))
        ++required;
    required = std::max<size_t>(required, 2);
    if (size < required)
        return "TAV_THREAD_TENSION_TABLE holds " + std::to_string(size) + " entries, " +
               std::to_string(required) + " wanted for TAV_THREAD_TENSION_MIN " +
               number(m_tensionMin) + " to TAV_THREAD_TENSION_MAX " + number(m_tensionMax);
    const auto finite = [](double value) { return std::isfinite(value); };
    // This check and the next two keep the divisors of the calibrated conversions off zero: High
    // minus Low, the turning point minus Low, and the factor of the upper branch.
    if (!finite(m_calibrationTensionLow) || !finite(m_calibrationTensionHigh) ||
        m_calibrationTensionHigh == m_calibrationTensionLow)
        return "CalibrationTensionHigh " + number(m_calibrationTensionHigh) +
               " equals CalibrationTensionLow " + number(m_calibrationTensionLow);
    if (!finite(m_tensionTurningPoint) || m_tensionTurningPoint == m_calibrationTensionLow)
        return "TensionTurningPoint " + number(m_tensionTurningPoint) +
               " equals CalibrationTensionLow " + number(m_calibrationTensionLow);
    if (!finite(m_tensionHighFactor) || !(m_tensionHighFactor > 0.0))
        return "TensionHighFactor " + number(m_tensionHighFactor) + " is not above 0";
    if (!std::isfinite(m_minimalThreadTension))
        return "MinimalThreadTension " + number(m_minimalThreadTension) + " is not a number";
    static const char* const required_strategies[] = {"Default", "Calibrate"};
    for (const char* name : required_strategies)
    {
        if (m_stepperRampStrategies.findByName(name).isNull())
            return std::string("StepperRampStrategies has no strategy \"") + name + "\"";
    }
    return {};
}

bool CTTAHandler::configure()
{
    const std::string refusal = checkConfiguration();
    if (!refusal.empty())
    {
        trace(TCSI::eError, std::string(className) + ": " + refusal);
        return false;
    }
    // Both names exist, as checkConfiguration has just looked them up.
    m_defaultStrategy = m_stepperRampStrategies.findByName("Default");
    m_calibrateStrategy = m_stepperRampStrategies.findByName("Calibrate");
    // The first report has no position yet. It makes getLastMessage non-null, which the step
    // script command needs before it moves, while the push command still fails on the null
    // position.
    sendState(PARI::CNullableValue<int32_t>());
    return true;
}

void CTTAHandler::ignored(const std::string& what) const
{
    trace(TCSI::eWarning, std::string(className) + ": " + what + " ignored");
}

// Conversions.

int32_t CTTAHandler::getAdjustmentSteps() const
{
    // A missing or non-numeric adjustment counts as no offset.
    const CLastValue adjustment(PARI::TAV_THREAD_TENSION_ADJUSTMENT);
    return adjustment ? adjustment->getLong() : 0;
}

int32_t CTTAHandler::getMaxSteps() const
{
    // The published maximum counts only when its done flag is there and true; otherwise the
    // configured range end holds.
    const CLastValue done(PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE);
    const CLastValue max(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX);
    if (done && done->getBool() && max)
        return max->getLong();
    return m_deviceUnitRangeMax;
}

double CTTAHandler::getTurningPointSteps() const
{
    // Extends the line through the two calibrated points to the turning point. With Low 5 at 100
    // steps, High 20 at 400 and the turning point at 30 it gives 400 + 300 * 10 / 15 = 600. The -1
    // stands for missing points, which both conversions rule out before they call.
    const CLastValue lower(PARI::SRC_TTA_LOWER_TENSION_STEPS);
    const CLastValue higher(PARI::SRC_TTA_HIGHER_TENSION_STEPS);
    if (!lower || !higher)
        return -1.0;
    const double sLo = lower->getDouble();
    const double sHi = higher->getDouble();
    return sHi + (sHi - sLo) * (m_tensionTurningPoint - m_calibrationTensionHigh) /
                     (m_calibrationTensionHigh - m_calibrationTensionLow);
}

// Takes the tension in tenths, so 1.0 comes in as 10. eNoCalibration sends the caller to the
// table, while eRefused means that the calibration exists but the tension gives no usable step
// count.
CTTAHandler::EConversion CTTAHandler::convertTensionToStepsCalibrated(double scaledTension,
                                                                      int32_t& steps) const
{
    const CLastValue lower(PARI::SRC_TTA_LOWER_TENSION_STEPS);
    const CLastValue higher(PARI::SRC_TTA_HIGHER_TENSION_STEPS);
    // The done flag only has to be there; its value does not matter.
    if (!CLastValue(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE).isKnown() || !lower || !higher)
        return EConversion::eNoCalibration;
    const double sLo = lower->getDouble();
    const double sHi = higher->getDouble();
    // Equal step counts describe no line.
    if (sHi == sLo)
        return EConversion::eNoCalibration;
    if (!std::isfinite(scaledTension))
        return EConversion::eRefused;
    const double lo = m_calibrationTensionLow;
    const double hi = m_calibrationTensionHigh;
    const double tp = m_tensionTurningPoint;
    double r = 0.0;
    // Two straight pieces meet at the turning point, the upper one steeper or flatter by
    // TensionHighFactor. With 5 at 100 steps, 20 at 400, the turning point 30 and factor 1.5, an
    // input of 10 gives 400 - 10 * 300 / 15 = 200, and 40 gives 600 + 10 * 500 / 25 * 1.5 = 900.
    if (scaledTension <= tp)
    {
        r = sHi + (scaledTension - hi) * (sHi - sLo) / (hi - lo);
    }
    else
    {
        const double sTp = getTurningPointSteps();
        r = sTp + (scaledTension - tp) * (sTp - sLo) / (tp - lo) * m_tensionHighFactor;
    }
    // Adding a half before the cut rounds to the nearest count: 199.6 becomes 200.1 and then 200.
    const double rounded = r + 0.5;
    const int32_t max = getMaxSteps();
    if (std::isnan(rounded))
        return EConversion::eRefused;
    // Above every count: the limit. There is no lower limit, so below them it cannot be held.
    if (rounded >= static_cast<double>(INT32_MAX) + 1.0)
    {
        steps = max;
        return EConversion::eConverted;
    }
    int32_t truncated = 0;
    if (!CMDI::truncateToLong(rounded, truncated))
        return EConversion::eRefused;
    steps = std::min(truncated, max);
    return EConversion::eConverted;
}

// The inverse of the two pieces, returned as a plain tension and not in tenths. Returns false
// without calibration values and leaves tension untouched; whether the result lies within MIN and
// MAX is for the caller to check.
bool CTTAHandler::convertStepsToTensionCalibrated(int32_t steps, double& tension) const
{
    const CLastValue lower(PARI::SRC_TTA_LOWER_TENSION_STEPS);
    const CLastValue higher(PARI::SRC_TTA_HIGHER_TENSION_STEPS);
    if (!CLastValue(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE).isKnown() || !lower || !higher)
        return false;
    const double sLo = lower->getDouble();
    const double sHi = higher->getDouble();
    if (sHi == sLo)
        return false;
    const double lo = m_calibrationTensionLow;
    const double hi = m_calibrationTensionHigh;
    const double tp = m_tensionTurningPoint;
    const double sTp = getTurningPointSteps();
    const double s = static_cast<double>(steps);
    double t = 0.0;
    // With the same example values, 200 steps give 20 - 200 * 15 / 300 = 10, so 1.0, and 900 steps
    // give 30 + 300 * 25 / (500 * 1.5) = 40, so 4.0.
    if (s < sTp)
        t = hi + (s - sHi) * (hi - lo) / (sHi - sLo);
    else
        t = tp + (s - sTp) * (tp - lo) / ((sTp - sLo) * m_tensionHighFactor);
    tension = t / 10.0;
    return true;
}

int32_t CTTAHandler::convertTensionToStepsByTable(float tension) const
{
    // Outside the bounds no bracket exists: the bound stands for the tension.
    const float bounded = std::clamp(tension, m_tensionMin, m_tensionMax);
    // Three decimals, as the machine always reduced them.
    const float sum = bounded + 0.0005f;
    // The half thousandth added above makes the cut a rounding: 0.2496 becomes 0.2501, then 250
    // and 0.250.
    const auto thousandths = static_cast<int64_t>(static_cast<double>(sum) * 1000.0);
    const auto t = static_cast<float>(static_cast<double>(thousandths) / 1000.0);

    const double min = m_tensionMin;
    const double max = m_tensionMax;
    const double td = t;
    size_t k = 0;
    bool found = false;
    // Finds the cell whose borders enclose the tension. A value on a shared border belongs to the
    // lower cell, as the search stops at the first match.
    for (; min + static_cast<double>(k) * TABLE_STEP < max; ++k)
    {
        if (min + static_cast<double>(k) * TABLE_STEP <= td &&
            td <= min + static_cast<double>(k + 1) * TABLE_STEP)
        {
            found = true;
            break;
        }
    }
    // The reduction to thousandths can take the value just outside the bounds: with MIN 0.0002 the
    // bound itself becomes 0.000, and the first entry is used.
    if (!found)
        return td < min ? m_tensionTable.front() : m_tensionTable.back();
    // The last cell may have no upper entry to interpolate to. With MIN 0, MAX 1 and ten entries,
    // 0.95 falls into cell 9 and gives the last entry.
    if (k + 1 >= m_tensionTable.size())
        return m_tensionTable[std::min(k, m_tensionTable.size() - 1)];
    const auto f = static_cast<float>(td - (min + static_cast<double>(k) * TABLE_STEP));
    // Taken in 64 bits, as the difference of two 32-bit entries may not fit into 32. Between 200
    // at 0.2 and 301 at 0.3, the tension 0.25 adds 101 * 0.5 cut to 50 and gives 250.
    const int64_t span = static_cast<int64_t>(m_tensionTable[k + 1]) - m_tensionTable[k];
    // Only the interpolated increment is cut toward zero; it lies between the two entries.
    const auto increment =
        static_cast<int64_t>(static_cast<double>(span) * static_cast<double>(f) / TABLE_STEP);
    return static_cast<int32_t>(m_tensionTable[k] + increment);
}

// Takes the first neighbouring pair, in ascending order, that encloses the steps. Returns false
// when there is none or when the tension found lies outside MIN and MAX.
bool CTTAHandler::convertStepsToTensionByTable(int32_t steps, double& tension) const
{
    for (size_t i = 0; i + 1 < m_tensionTable.size(); ++i)
    {
        const int32_t low = m_tensionTable[i];
        const int32_t high = m_tensionTable[i + 1];
        if (!(low <= steps && steps <= high))
            continue;
        // Equal neighbours give no tension (zero by zero).
        if (low == high)
        {
            tension = std::numeric_limits<double>::quiet_NaN();
            return false;
        }
        // The cell's tension plus the share of a tenth: with MIN 0 and entry 2 at 200, entry 3 at
        // 300, 250 steps give 0.2 + 50 * 0.1 / 100 = 0.25.
        tension = static_cast<double>(i) * 0.1 + static_cast<double>(m_tensionMin) +
                  static_cast<double>(static_cast<int64_t>(steps) - low) * 0.1 /
                      static_cast<double>(static_cast<int64_t>(high) - low);
        return isTensionInRange(tension);
    }
    return false;
}

bool CTTAHandler::isTensionInRange(double tension) const
{
    return static_cast<double>(m_tensionMin) <= tension &&
           tension <= static_cast<double>(m_tensionMax);
}

// Moves.

void CTTAHandler::plainMove(int32_t target)
{
    // Nothing is reported here; cmdDone does that when the command ends. The command gets the
    // address of m_position, which therefore has to outlive it.
    m_runner->runCmd(new UHD::CStepperCmdMove(nullptr, m_moveExecutor.get(), m_defaultStrategy,
                                              target, &m_position, nullptr));
}

void CTTAHandler::moveOrReport(bool reportWhenThere)
{
    // When the stepper already stands at the target no command runs, so no cmdDone would report.
    // The report sent here instead answers a script command that waits for this position.
    if (m_target != m_position)
        plainMove(m_target);
    else if (reportWhenThere)
        sendState(PARI::CNullableValue<int32_t>(m_position));
}

bool CTTAHandler::deferUntilCalibrated()
{
    // Before the first finished calibration a tension is only noted as owed. cmdDone of the
    // calibration then applies the followed tension afresh through applyFollowedTension.
    if (m_calibrated)
        return false;
    m_tensionOwed = true;
    return true;
}

void CTTAHandler::approachTarget(int32_t steps)
{
    // Marked as owed even when the move starts at once: a calibration that aborts it finds the
    // mark at its end and applies the tension again.
    m_tensionOwed = true;
    m_target = steps;
    if (deferUntilCalibrated())
        return;
    moveFromBelow();
}

void CTTAHandler::moveFromBelow()
{
    // A target below the position is passed by APPROACH_STEPS first, and cmdDone starts the second
    // leg up to it. From 500 to 300 the stepper goes to 300 - APPROACH_STEPS, then to 300; from
    // 200 it goes straight to 300.
    if (m_target < m_position)
    {
        m_approachPending = true;
        plainMove(static_cast<int32_t>(
            std::max<int64_t>(static_cast<int64_t>(m_target) - APPROACH_STEPS, INT32_MIN)));
    }
    else
    {
        m_approachPending = false;
        plainMove(m_target);
    }
}

// Returns false only when there is no calibrated line, so that the caller uses the table. A
// refused tension returns true: it is dealt with, and the table is not tried.
bool CTTAHandler::setThreadTensionCalibrated(double tension)
{
    int32_t steps = 0;
    switch (convertTensionToStepsCalibrated(10.0 * tension, steps))
    {
    case EConversion::eNoCalibration:
        return false;
    case EConversion::eRefused:
        ignored("the tension " + number(tension));
        return true;
    case EConversion::eConverted:
        break;
    }
    approachTarget(steps);
    return true;
}

void CTTAHandler::setThreadTension(float aThreadTension)
{
    if (!std::isfinite(aThreadTension))
    {
        ignored("the tension " + number(aThreadTension));
        return;
    }
    // The table path adds the adjustment and then applies both upper limits: 900 steps plus 50
    // with a last entry of 920 and a maximum of 910 gives 910. There is no lower limit, so a sum
    // below 32 bits is refused.
    int64_t steps =
        static_cast<int64_t>(convertTensionToStepsByTable(aThreadTension)) + getAdjustmentSteps();
    steps = std::min<int64_t>(steps, m_tensionTable.back());
    steps = std::min<int64_t>(steps, getMaxSteps());
    if (!fitsLong(steps))
    {
        ignored("the tension " + number(aThreadTension) + " at " + std::to_string(steps) +
                " steps");
        return;
    }
    approachTarget(static_cast<int32_t>(steps));
}

void CTTAHandler::applyTension(double tension)
{
    if (setThreadTensionCalibrated(tension))
        return;
    // Also catches NaN, for which the comparison is false. A double beyond the float range must
    // not reach the cast below.
    if (!(std::fabs(tension) <= FLT_MAX))
    {
        ignored("the tension " + number(tension));
        return;
    }
    setThreadTension(static_cast<float>(tension));
}

// Applies the last published tension, raised to the minimum, or goes to the no-tension position
// when there is none. False tells the caller that no move was started, so no end of a command will
// publish and the caller may have to.
bool CTTAHandler::applyFollowedTension()
{
    const CLastValue tension(PARI::TAV_THREAD_TENSION);
    if (tension)
    {
        applyTension(std::max(tension->getDouble(), static_cast<double>(m_minimalThreadTension)));
        return true;
    }
    m_target = m_defaultNoTensionPosition;
    if (deferUntilCalibrated() || m_target == m_position)
        return false;
    m_tensionOwed = true;
    plainMove(m_target);
    return true;
}

void CTTAHandler::calibrate(SYMI::CStepTokenPtr token)
{
    // The phase is held before the command is queued, so that the command's end finds it and can
    // close it.
    m_calibration.holdPhase(token);
    startCalibration();
}

void CTTAHandler::startCalibration()
{
    // Clears the queue first, so that no earlier move runs before the calibration or after it.
    m_runner->abortAll();
    // The dropped moves' follow-ups are dropped with them; an owed tension is applied after.
    m_approachPending = false;
    m_skipTensionReport = false;
    // Set before the command is made, which gets the address of this position.
    m_position = m_stepPositionAfterCalibration;
    UHD::IStepperCmd* calibration =
        m_calibration.makeCommand(m_moveExecutor.get(), m_calibrateStrategy, &m_position, m_thread);
    // Kept before the command runs, because cmdDone and cmdFailed recognise the calibration by
    // this pointer.
    m_calibrationCommand = calibration;
    m_runner->runCmd(calibration);
}

// Receivers.

void CTTAHandler::receive(const MSGI::CMsgValue& message)
{
    const bool overrun = message.getValueName() == OVERRUN_VALUE;
    if (!overrun && message.getValueName() != REGULATOR_VALUE)
        return;
    // The script sends a distance, which is cut to whole steps and taken off the position after
    // calibration: with 1000 there, 15.9 gives 985 and -15 gives 1015. A value that cannot be cut
    // becomes the 64-bit maximum, which the range check below then refuses.
    int32_t distance = 0;
    const int64_t steps = CMDI::truncateToLong(message.getValue(), distance)
                              ? static_cast<int64_t>(m_stepPositionAfterCalibration) - distance
                              : std::numeric_limits<int64_t>::max();
    if (!fitsLong(steps))
    {
        ignored(message.getValueName() + " " + number(message.getValue()));
        return;
    }
    if (!overrun)
    {
        // Only stored: the move to the regulator position uses it when no lower range end has been
        // published.
        m_regulatorPosition = static_cast<int32_t>(steps);
        return;
    }
    UHD::CStepperScriptCalibration::SLateOverrun late;
    if (!m_calibration.takeLateOverrun(message.getSerialNumber(), static_cast<int32_t>(steps),
                                       late))
    {
        // Not a late value: the position is simply taken over, and no report goes out from here.
        m_position = static_cast<int32_t>(steps);
        return;
    }
    // Made while the calibration ran but delivered after its report (the boot calibration's
    // script sends before messaging has started): the stepper stands off the position by the
    // overrun since. A running move's distance was taken from the uncorrected position, so the
    // correction waits for its end.
    if (m_runner->isBusy() || !m_calibration.applyCorrection(m_position))
        return;
    // No command is running whose end would report the corrected position, so it is reported here.
    sendState(PARI::CNullableValue<int32_t>(m_position));
    if (late.reportedSince)
    {
        if (!returnToTarget() && isFollowing())
            publishReachedTension();
        return;
    }
    // As if the value had come in time: the calibration's end with the corrected position.
    if (!isFollowing() || (m_tensionOwed && applyFollowedTension()))
        return;
    publishReachedTension();
}

void CTTAHandler::receive(const PARI::CMsgPARChangeParameter& message)
{
    // A request moves the stepper only while neither no tension nor a fixed tension is set; in
    // those modes it is just sent back.
    const PARI::CParameterPtr requested = message.getParameter();
    if (!m_noTension && !m_fixedTension && !requested.isNull() &&
        requested->getId() == PARI::TAV_THREAD_TENSION)
    {
        if (PARI::CParameter::hasValue(requested, PARI::TEMP, true))
        {
            const PARI::CVariant* value = requested->getValue(PARI::TEMP, true);
            // Values that are not finite are refused before the minimum is applied. Otherwise
            // minus infinity would be raised to MinimalThreadTension and carried out as a normal
            // tension. A request of 0.2 with a minimum of 0.5 is carried out as 0.5.
            if (value == nullptr || !(value->isBool() || value->isLong() || value->isFloat()))
                ignored("a TAV_THREAD_TENSION request that is no number");
            else if (!std::isfinite(value->getFloat()))
                ignored("the tension " + number(value->getFloat()));
            else
                applyTension(std::max(value->getFloat(), m_minimalThreadTension));
        }
        else
        {
            // A request without a value means no tension. The target is set before the deferral
            // test, and a stepper that already stands there gets no command.
            m_target = m_defaultNoTensionPosition;
            if (!deferUntilCalibrated() && m_target != m_position)
            {
                m_tensionOwed = true;
                plainMove(m_target);
            }
        }
    }
    // Every request is answered, also one that moved nothing.
    if (!requested.isNull())
        static_cast<void>(m_parameterSender.send(requested));
}

void CTTAHandler::receive(const PARI::CMsgPARParameterChanged&)
{
    // The constructor subscribes this receiver to the adjustment. The message itself is not read:
    // the last published tension is applied again, and getAdjustmentSteps picks up the published
    // offset.
    if (m_noTension || m_fixedTension || m_skipTensionReport)
        return;
    const CLastValue tension(PARI::TAV_THREAD_TENSION);
    if (tension)
        setThreadTension(tension->getFloat());
}

void CTTAHandler::receive(const TTAI::CMsgTTAStepperMoveToPosition& message)
{
    // Otherwise the end of a first leg still running would queue one more move to the new target.
    m_approachPending = false;
    m_target = message.getPositionSteps();
    moveOrReport();
}

void CTTAHandler::receive(const TTAI::CMsgTTAStepperCalibrate&)
{
    startCalibration();
}

void CTTAHandler::receive(const TTAI::CMsgTTASetNoTension&)
{
    m_noTension = true;
    m_approachPending = false;
    m_tensionState = TTAI::CMsgTTASetTension::FULL_TENSION;
    m_target = m_defaultNoTensionPosition;
    // cmdDone uses up this flag, so it is set here only when a move follows.
    if (m_target != m_position)
        m_skipTensionReport = true;
    moveOrReport();
}

void CTTAHandler::receive(const TTAI::CMsgTTAResetNoTension&)
{
    // Both modes are lifted before the tension is applied, so that the end of the move publishes
    // the tension reached.
    m_noTension = false;
    m_fixedTension = false;
    m_tensionState = TTAI::CMsgTTASetTension::FOLLOW;
    // Nothing is reported when the stepper stands at the no-tension position already.
    static_cast<void>(applyFollowedTension());
}

void CTTAHandler::receive(const TTAI::CMsgTTAStepperMoveToRegulatorPosition&)
{
    const CLastValue rangeMin(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN);
    m_target = rangeMin ? rangeMin->getLong() : m_regulatorPosition;
    moveOrReport();
}

void CTTAHandler::receive(const TTAI::CMsgTTAStepperMoveToTension& message)
{
    m_approachPending = false;
    const double tension = message.getThreadTension();
    int32_t steps = 0;
    // Goes straight to the target, without the approach from below, and does not wait for a
    // calibration as the tension requests do.
    switch (convertTensionToStepsCalibrated(10.0 * tension, steps))
    {
    case EConversion::eConverted:
        m_target = steps;
        break;
    case EConversion::eRefused:
        ignored("the tension " + number(tension));
        return;
    case EConversion::eNoCalibration:
    {
        if (!(std::fabs(tension) <= FLT_MAX))
        {
            ignored("the tension " + number(tension));
            return;
        }
        // Without the limits of the table path.
        const int64_t table =
            static_cast<int64_t>(convertTensionToStepsByTable(static_cast<float>(tension))) +
            getAdjustmentSteps();
        if (!fitsLong(table))
        {
            ignored("the tension " + number(tension) + " at " + std::to_string(table) + " steps");
            return;
        }
        m_target = static_cast<int32_t>(table);
        break;
    }
    }
    moveOrReport();
}

void CTTAHandler::receive(const TTAI::CMsgTTASetTension& message)
{
    // Unknown codes are refused before any member changes, so the current mode and its pending
    // moves go on.
    const int32_t code = message.getThreadTension();
    if (code != TTAI::CMsgTTASetTension::FOLLOW && code != TTAI::CMsgTTASetTension::NO_TENSION &&
        code != TTAI::CMsgTTASetTension::FULL_TENSION)
    {
        ignored("the tension state " + std::to_string(code));
        return;
    }
    m_approachPending = false;
    m_tensionState = code;
    switch (code)
    {
    case TTAI::CMsgTTASetTension::FOLLOW:
    {
        m_noTension = false;
        m_fixedTension = false;
        const CLastValue tension(PARI::TAV_THREAD_TENSION);
        if (tension)
            applyTension(tension->getDouble());
        else
            m_target = m_defaultNoTensionPosition;
        // Followed once the calibration has ended; nothing to move or report before.
        if (deferUntilCalibrated())
            return;
        break;
    }
    case TTAI::CMsgTTASetTension::NO_TENSION:
        m_noTension = true;
        m_skipTensionReport = true;
        m_target = m_defaultNoTensionPosition;
        break;
    // Only FULL_TENSION is left after the check above. Both conversions are asked for the tension
    // 1.0: the calibrated one takes it in tenths as 10.0, the table plain.
    default:
    {
        m_fixedTension = true;
        m_skipTensionReport = true;
        int32_t steps = 0;
        m_target = convertTensionToStepsCalibrated(10.0, steps) == EConversion::eConverted
                       ? steps
                       : convertTensionToStepsByTable(1.0f);
        break;
    }
    }
    moveOrReport();
}

// The runner's reports.

void CTTAHandler::cmdDone(UHD::IStepperCmd* command)
{
    // A command the calibration aborted ends as if it had been dropped.
    if (m_calibration.isSuperseded(command))
        return;
    const bool calibrationEnded = command == m_calibrationCommand;
    if (calibrationEnded)
    {
        // Cleared so that a later command made at the same address is not taken for the
        // calibration.
        m_calibrationCommand = nullptr;
        m_calibrated = true;
    }
    // Ends an open calibrate phase.
    m_calibration.commandDone(command);
    // The order matters: the position is set and corrected before it is reported, and the report
    // goes out before a next leg starts. The lower stop of an approach is therefore reported too,
    // but no tension is published for it.
    m_position = command->getTargetPosition();
    const bool corrected = m_calibration.applyCorrection(m_position);
    sendState(PARI::CNullableValue<int32_t>(m_position));
    // A late overrun moved the stepper off this command's target: back to it, unless the next
    // move is due anyway.
    if (corrected && !m_approachPending && m_runner->getPendingCount() == 0 && returnToTarget())
        return;
    if (m_skipTensionReport)
    {
        m_skipTensionReport = false;
        return;
    }
    if (m_noTension || m_fixedTension)
        return;
    if (m_approachPending)
    {
        // Cleared before the second leg starts, so that its end goes on to publish the tension
        // instead of moving again.
        m_approachPending = false;
        plainMove(m_target);
        return;
    }
    // The calibration overtook a followed tension: it is published when reached, not the
    // calibrated spot's. A command queued behind the calibration goes first and publishes.
    if (calibrationEnded && m_tensionOwed &&
        (m_runner->getPendingCount() > 0 || applyFollowedTension()))
    {
        return;
    }
    // A step move can end before the first calibration; the tension owed then stays owed.
    if (m_calibrated)
        m_tensionOwed = false;
    publishReachedTension();
}

void CTTAHandler::publishReachedTension()
{
    double tension = 0.0;
    bool inRange = false;
    // The calibrated line has priority here as it has for requests. By the table the adjustment is
    // taken off first, the reverse of setThreadTension: position 250 with an adjustment of 10 is
    // looked up as 240. A position without a tension in range is published as null.
    if (convertStepsToTensionCalibrated(m_position, tension))
    {
        inRange = isTensionInRange(tension);
    }
    else
    {
        const int64_t steps = static_cast<int64_t>(m_position) - getAdjustmentSteps();
        inRange =
            fitsLong(steps) && convertStepsToTensionByTable(static_cast<int32_t>(steps), tension);
    }
    publishTension(inRange ? PARI::CNullableValue<float>(static_cast<float>(tension))
                           : PARI::CNullableValue<float>());
}

void CTTAHandler::cmdFailed(UHD::IStepperCmd* command)
{
    if (m_calibration.isSuperseded(command))
        return;
    // m_calibrated is left as it is: after a first calibration that failed, tensions go on being
    // deferred.
    if (command == m_calibrationCommand)
        m_calibrationCommand = nullptr;
    // The second leg counts on the first having ended below the target, so it is dropped with it.
    m_approachPending = false;
    // During the boot the calibrate phase fails, saying which calibration it was.
    m_calibration.commandFailed(command);
}

bool CTTAHandler::returnToTarget()
{
    // Used after a late correction. With target 500, a followed tension corrected to 485 goes
    // straight up, while one corrected to 515 first goes below 500. False means that the stepper
    // is at its target and nothing was started.
    if (m_target == m_position)
        return false;
    // Tensions are reached from below; a fixed position is simply gone to.
    if (isFollowing())
        moveFromBelow();
    else
        plainMove(m_target);
    return true;
}

void CTTAHandler::sendState(const PARI::CNullableValue<int32_t>& position)
{
    // The range sent is the configured one, not the published maximum that getMaxSteps prefers.
    // The calibration is told of the report and its position, with 0 standing in for null.
    m_calibration.reportSent(
        m_stateSender.send(position, m_deviceUnitRangeMin, m_deviceUnitRangeMax, m_tensionState),
        position.isNull() ? 0 : position.getValue());
}

void CTTAHandler::publishTension(const PARI::CNullableValue<float>& tension)
{
    // The parameter carries the configured MIN and MAX along with the value; a null tension is
    // published as a parameter without a value.
    PARI::CParameterPtr parameter(
        new PARI::CParameter(PARI::TAV_THREAD_TENSION,
                             tension.isNull() ? nullptr : new PARI::CVariant(tension.getValue()),
                             new PARI::CVariant(m_tensionMin), new PARI::CVariant(m_tensionMax)));
    static_cast<void>(m_parameterSender.send(parameter));
}

} // namespace TTAKR7
