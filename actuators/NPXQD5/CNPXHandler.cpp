/*
 * Turns needle position messages into stepper commands and reports where the stepper ended.
 * Requests meet in moveTo, calibrate or switchCurrentOff, which build commands for the runner; the
 * runner calls back cmdDone, which stores the position and sends the state report. Presser foot
 * values take another path: they select a thickness band, which re-aims the one window trigger
 * that waiting commands share. readConfiguration comes before useful moves, since it supplies the
 * strategies, the ramp profile, the trigger and the first mapping.
 */
#include "actuators/NPXQD5/CNPXHandler.h"

#include "actuators/NPXQD5/NPXQD5TraceZone.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/UHD/CStepperCmdCalibrate.h"
#include "io/UHD/CStepperCmdComposite.h"
#include "io/UHD/CStepperCmdExecutorMove.h"
#include "io/UHD/CStepperCmdMove.h"
#include "io/UHD/CStepperCmdNoMove.h"
#include "io/UHD/CStepperCmdTriggerUMSRestricted.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OXF.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace NPXQD5
{

namespace
{
// Uses the stream's default format, so 0.5 reads as 0.5 in an error text and not as 0.500000,
// which std::to_string would give.
std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
} // namespace

CNPXHandler::CNPXHandler(OMThread* thread)
    : m_thread(thread), m_profile(std::make_unique<IOPI::CStepperRampProfile>()),
      m_executor(std::make_unique<UHD::CStepperCmdExecutorMove>(STEPPER_NAME)),
      m_runner(std::make_unique<UHD::CStepperCmdRunner>(thread))
{
    m_runner->setCallback(this);
    subscribe(PARI::TAV_PRESSER_FOOT_POSITION, true);
    subscribe(PARI::TAV_NPX_STEPPER_STRATEGY, true);
}

CNPXHandler::~CNPXHandler()
{
    // The commands refer to the executor, the trigger and the profile: they go first.
    m_runner.reset();
    // The bands are members and outlive this destructor's body, so their borrowed pointers are
    // cleared before the trigger is destroyed.
    for (auto& band : m_thicknessBands)
        band->setTrigger(nullptr);
    m_trigger.reset();
}

// The strings are the attribute names of the stored record; renaming one breaks the match with
// existing configuration data. The probe output's name is not declared here and keeps its built-in
// value.
void CNPXHandler::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "LogicalUnitRangeMin", m_logicalUnitRangeMin);
    SERI::declare(context, "LogicalUnitRangeMax", m_logicalUnitRangeMax);
    SERI::declare(context, "LogicalUnitMappingOrigin", m_logicalUnitMappingOrigin);
    SERI::declare(context, "DeviceUnitRangeMin", m_deviceUnitRangeMin);
    SERI::declare(context, "DeviceUnitRangeMax", m_deviceUnitRangeMax);
    SERI::declare(context, "DeviceUnitMappingOrigin", m_deviceUnitMappingOrigin);
    SERI::declare(context, "CalibrationSteps", m_calibrationSteps);
    SERI::declare(context, "StepPositionAfterCalibration", m_stepPositionAfterCalibration);
    SERI::declare(context, "StepperCmdTriggerThickness", m_thicknessBands);
    SERI::declare(context, "StepperRampStrategies", m_stepperRampStrategies);
}

bool CNPXHandler::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // A collection is read into an empty vector only.
    m_thicknessBands.clear();
    // It pointed into the vector just cleared; left set, the next selectThicknessBand would call
    // contains on a destroyed band.
    m_selectedBand = nullptr;
    m_stepperRampStrategies.clearChildren();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        NPXQD5::trace(TCSI::eError, std::string(className) + " could not be loaded");
        return false;
    }
    return configure();
}

// Stops at the first finding, so one trace names one problem even when there are several.
// ReduceSwing is not among the required strategies because configure and selectStrategy fall back
// to Default without it.
std::string CNPXHandler::checkConfiguration()
{
    if (m_logicalUnitRangeMin == m_logicalUnitRangeMax)
        return "LogicalUnitRangeMin " + number(m_logicalUnitRangeMin) +
               " equals LogicalUnitRangeMax";
    // Only equal ends are refused. A range that runs downwards passes, which is why getTravelRange
    // takes the absolute difference and selectStrategy orders the ends itself.
    if (m_deviceUnitRangeMin == m_deviceUnitRangeMax)
        return "DeviceUnitRangeMin " + std::to_string(m_deviceUnitRangeMin) +
               " equals DeviceUnitRangeMax";
    if (m_thicknessBands.empty())
        return "StepperCmdTriggerThickness holds no band";
    for (size_t i = 0; i < m_thicknessBands.size(); ++i)
    {
        const CStepperCmdTriggerThickness& band = *m_thicknessBands[i];
        const std::string which = "StepperCmdTriggerThickness " + std::to_string(i) + ": ";
        if (band.getUMSWindow().empty())
            return which + "UMSWindow is empty";
        // The negated comparison also refuses a NaN limit, which a plain greater-than test would
        // let through.
        if (!(band.getFabricThicknessMin() <= band.getFabricThicknessMax()))
            return which + "FabricThicknessMin " + number(band.getFabricThicknessMin()) +
                   " is above FabricThicknessMax " + number(band.getFabricThicknessMax());
    }
    static const char* const required[] = {"Default", "Calibrate", "CurrentOff"};
    for (const char* name : required)
    {
        if (m_stepperRampStrategies.findByName(name).isNull())
            return std::string("StepperRampStrategies has no strategy \"") + name + "\"";
    }
    return {};
}

bool CNPXHandler::configure()
{
    // A refusal returns before strategies, profile or trigger are touched, and no state report
    // goes out.
    const std::string refusal = checkConfiguration();
    if (!refusal.empty())
    {
        NPXQD5::trace(TCSI::eError, std::string(className) + ": " + refusal);
        return false;
    }
    m_default = m_stepperRampStrategies.findByName("Default");
    m_calibrate = m_stepperRampStrategies.findByName("Calibrate");
    m_currentOffStrategy = m_stepperRampStrategies.findByName("CurrentOff");
    m_reduceSwing = m_stepperRampStrategies.findByName("ReduceSwing");
    // One profile serves moves with either strategy. It is calculated from ReduceSwing when there
    // is one and from Default otherwise.
    m_profile->calculate(m_reduceSwing.isNull() ? m_default : m_reduceSwing, getTravelRange());
    // Must run before selectThicknessBand, which hands the output to the trigger only at the
    // moment it makes the trigger.
    findProbeOutput();
    // selectThicknessBand takes the first band that fits, so the order decides the result. Bands
    // with equal minimums keep their configured order.
    std::stable_sort(m_thicknessBands.begin(), m_thicknessBands.end(),
                     [](const auto& a, const auto& b) {
                         return a->getFabricThicknessMin() < b->getFabricThicknessMin();
                     });
    // A configuration read again keeps the trigger made for the first one.
    for (auto& band : m_thicknessBands)
        band->setTrigger(m_trigger.get());
    // After readConfiguration no band is selected, so this call cannot return early: it makes the
    // trigger if there is none and gives it a window before the presser foot has reported
    // anything.
    selectThicknessBand(0.0f);
    // Carries the ranges and origins, so millimetre moves can be converted before a first command
    // has finished.
    sendState(PARI::CNullableValue<int32_t>());
    return true;
}

// The output is optional: without a registry or a point of that name the pointer stays null, and
// the trigger is made without a signal output.
void CNPXHandler::findProbeOutput()
{
    m_probeOutput = nullptr;
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr || !points->hasIOPoint(m_probeOutputName))
        return;
    m_probeOutput = IOPI::IDigitalOutput::castFrom(points->getIOPoint(m_probeOutputName));
    if (m_probeOutput != nullptr && m_probeOutput->open() && m_probeOutput->activate())
        static_cast<void>(m_probeOutput->write(0));
}

int32_t CNPXHandler::getTravelRange() const
{
    // Widened to 64 bits before subtracting, because the distance between two int32 ends can
    // exceed int32. A device range of -100 to 400 gives 500; with -600 calibration steps the
    // result is 600.
    const int64_t device =
        std::llabs(static_cast<int64_t>(m_deviceUnitRangeMax) - m_deviceUnitRangeMin);
    const int64_t calibration = std::llabs(static_cast<int64_t>(m_calibrationSteps));
    // The cap at INT32_MAX keeps the narrowing cast from changing the value.
    return static_cast<int32_t>(std::min<int64_t>(std::max(device, calibration), INT32_MAX));
}

// Only the start and the direction count, not how far the move goes. With a range of 0 to 400, a
// move down from 15 takes ReduceSwing and one down from 20 takes Default; a move up from 385 takes
// ReduceSwing, but one down from 385 takes Default.
IOPI::IStepperRampStrategyPtr CNPXHandler::selectStrategy(int32_t position, int32_t target) const
{
    if (m_reduceSwing.isNull())
        return m_default;
    // 64 bits keep the 20-step margins from overflowing when a range end lies near the int32
    // limits.
    const int64_t lo = std::min(m_deviceUnitRangeMin, m_deviceUnitRangeMax);
    const int64_t hi = std::max(m_deviceUnitRangeMin, m_deviceUnitRangeMax);
    if ((target < position && position < lo + REDUCE_SWING_STEPS) ||
        (target > position && position > hi - REDUCE_SWING_STEPS))
        return m_reduceSwing;
    return m_default;
}

void CNPXHandler::selectThicknessBand(float thickness)
{
    // The parameter subscription starts in the constructor, so a thickness can arrive before the
    // bands have been read.
    if (m_thicknessBands.empty())
        return;
    // Keeps the present band where bands overlap. With bands 0 to 2 and 1.5 to 4, a change from 3
    // to 1.8 stays in the second band, while a change from 1 to 1.8 stays in the first.
    if (m_selectedBand != nullptr && m_selectedBand->contains(thickness))
        return;
    // A thickness in a gap takes the band above it; one above every band the highest band.
    CStepperCmdTriggerThickness* band = nullptr;
    // Only the maximum is tested. With bands 0 to 1 and 2 to 3, a thickness of 1.5 fails the first
    // and takes the second, -1 takes the first, and 5 fails both and goes on to the search below.
    for (const auto& candidate : m_thicknessBands)
    {
        if (candidate->getFabricThicknessMax() >= thickness)
        {
            band = candidate.get();
            break;
        }
    }
    if (band == nullptr)
    {
        // The bands are sorted by minimum, so the last one need not reach highest. With 0 to 10
        // and 2 to 5, a thickness of 12 takes 0 to 10.
        band = std::max_element(m_thicknessBands.begin(), m_thicknessBands.end(),
                                [](const auto& a, const auto& b) {
                                    return a->getFabricThicknessMax() < b->getFabricThicknessMax();
                                })
                   ->get();
    }
    // Made once and then kept: queued commands hold its raw pointer, so a change of band changes
    // the window name and never replaces the object.
    if (m_trigger == nullptr)
    {
        m_trigger = std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(band->getUMSWindow());
        if (m_probeOutput != nullptr)
            m_trigger->setSignalOutput(m_probeOutput);
        for (auto& each : m_thicknessBands)
            each->setTrigger(m_trigger.get());
    }
    if (band != m_selectedBand)
    {
        m_selectedBand = band;
        band->applyWindow();
    }
}

void CNPXHandler::moveTo(int32_t steps, int32_t behavior)
{
    // Compares with the last requested target, not with the position reached. The target starts at
    // 0, so a first request for 0 ends here.
    if (steps == m_targetPosition)
        return;
    m_targetPosition = steps;
    // While the current is off the next calibration goes to the target.
    if (m_currentOff)
        return;
    // Being at the target is enough only when the runner is idle. If a move from 100 to 200 is
    // still pending, a new request for 100 needs its own command, or the stepper would end at 200.
    if (m_targetPosition == m_currentPosition && !m_runner->isBusy())
        return;
    if (behavior != 0)
        m_runner->abortAll();
    // The strategy is fixed now from the position known at this moment, whereas the command
    // receives the address of m_currentPosition and can see later changes.
    m_runner->runCmd(
        new UHD::CStepperCmdMove(behavior == 0 ? m_trigger.get() : nullptr, m_executor.get(),
                                 selectStrategy(m_currentPosition, m_targetPosition),
                                 m_targetPosition, &m_currentPosition, m_profile.get()));
}

void CNPXHandler::receive(const NPXI::CMsgNPXMoveToPositionMm& message)
{
    const PARI::CNullableValue<int32_t> steps =
        NPXI::CMsgNPXStateChanged::convertMmToSteps(message.getMm());
    // A value that cannot be converted is dropped and leaves the target as it was.
    if (steps.isNull())
        return;
    moveTo(steps.getValue(), message.getBehavior());
}

void CNPXHandler::receive(const NPXI::CMsgNPXMoveToPositionSteps& message)
{
    moveTo(message.getPositionSteps(), message.getBehavior());
}

void CNPXHandler::calibrate(bool immediate)
{
    if (m_currentOff)
        return;
    m_runner->abortAll();
    // Set before the run has happened, so a move requested while the calibration is still queued
    // chooses its strategy from the position the run will end at.
    m_currentPosition = m_stepPositionAfterCalibration;
    // Neither part has a trigger of its own. The composite holds it, so the window applies to the
    // run and the way back as one unit.
    auto* run = new UHD::CStepperCmdCalibrate(nullptr, m_executor.get(), m_calibrate,
                                              m_stepPositionAfterCalibration, m_calibrationSteps,
                                              &m_currentPosition);
    auto* back = new UHD::CStepperCmdMove(nullptr, m_executor.get(), m_default, m_targetPosition,
                                          &m_currentPosition, nullptr);
    m_runner->runCmd(
        new UHD::CStepperCmdComposite(immediate ? nullptr : m_trigger.get(), run, back, m_thread));
}

void CNPXHandler::receive(const NPXI::CMsgNPXCalibrate& message)
{
    calibrate(message.getBehavior() != 0);
}

void CNPXHandler::switchCurrentOff()
{
    m_runner->abortAll();
    // The strategy is null until configure has run; a fatal error before that only drops the
    // commands and sets the flag.
    if (!m_currentOffStrategy.isNull())
        m_runner->runCmd(new UHD::CStepperCmdNoMove(nullptr, m_executor.get(), m_currentOffStrategy,
                                                    &m_currentPosition));
    // From here on moveTo only stores targets and calibrate returns at once, so no move is queued
    // behind the switch-off.
    m_currentOff = true;
}

void CNPXHandler::receive(const NPXI::CMsgNPXSetCurrent& message)
{
    // Any nonzero setting switches the current off; 0 switches it on.
    if (message.getCurrentSetting() != 0)
    {
        switchCurrentOff();
        return;
    }
    // A repeated 0 while the current is already on does nothing, so it does not start another
    // calibration.
    if (m_currentOff)
    {
        // Cleared first, because calibrate returns without doing anything while the flag is set.
        m_currentOff = false;
        calibrate(false);
    }
}

void CNPXHandler::receive(const NPXI::CMsgNPXSetMaxTraversingRangeMm& message)
{
    const PARI::CNullableValue<int32_t> converted =
        NPXI::CMsgNPXStateChanged::convertMmToSteps(message.getMaxStroke());
    // Before the configuration there is neither profile nor trigger to ask.
    if (converted.isNull() || m_trigger == nullptr || m_profile->getSize() == 0)
        return;
    int64_t stroke = converted.getValue();
    // Lengthens the stroke by one step away from zero, in 64 bits so that the extra step cannot
    // overflow. With a travel range of 500, both 120 and -120 end as 121, while 500 becomes 501
    // and is capped back to 500.
    stroke = stroke >= 0 ? stroke + 1 : stroke - 1;
    // The cap keeps the question to the profile within the length it was calculated for.
    stroke = std::min<int64_t>(std::llabs(stroke), getTravelRange());
    m_trigger->setMinWindowTime(
        static_cast<uint32_t>(m_profile->getMaximum(static_cast<int32_t>(stroke))));
}

void CNPXHandler::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (value == nullptr)
        return;
    switch (parameter->getId())
    {
    case PARI::TAV_PRESSER_FOOT_POSITION:
        // Values of other types are ignored, and the selected band stays.
        if (value->isFloat() || value->isLong() || value->isBool())
            selectThicknessBand(value->getFloat());
        break;
    case PARI::TAV_NPX_STEPPER_STRATEGY:
    {
        if (!value->isString())
            break;
        const IOPI::IStepperRampStrategyPtr found =
            m_stepperRampStrategies.findByName(value->getString());
        // An unknown name keeps the strategy in use.
        if (found.isNull())
            break;
        // Compared by name, so a repeated notification does not calculate the profile again.
        // Commands already queued keep the strategy they were made with.
        if (m_default.isNull() || found->getStrategyName() != m_default->getStrategyName())
        {
            m_default = found;
            m_profile->calculate(m_default, getTravelRange());
        }
        break;
    }
    default:
        break;
    }
}

void CNPXHandler::cmdDone(UHD::IStepperCmd* command)
{
    OXF::delay(SETTLE_MS);
    // Taken from the command, not measured. Stored before sending, so the member and the report
    // agree.
    m_currentPosition = command->getTargetPosition();
    sendState(PARI::CNullableValue<int32_t>(m_currentPosition));
}

// Each report repeats the full ranges and origins, so the mapping travels with the position. The
// result of the send is dropped, and a failed report is not repeated.
void CNPXHandler::sendState(const PARI::CNullableValue<int32_t>& position)
{
    static_cast<void>(m_stateSender.send(position, m_deviceUnitRangeMin, m_deviceUnitRangeMax,
                                         m_logicalUnitRangeMin, m_logicalUnitRangeMax,
                                         m_deviceUnitMappingOrigin, m_logicalUnitMappingOrigin));
}

} // namespace NPXQD5
