/*
 * Turns the foot's counter readings into a height in millimetres and combines it with shaft speed
 * and angle into the sample for the strategies. The counter alone has no absolute meaning: the
 * first overlift switch event fixes an offset, and only from then on does getPositionMm deliver
 * and publish heights. Switch changes arrive as an interrupt, travel as an event to the object's
 * thread and end in onOverlift, which sets the reference or checks the count against it.
 * readConfiguration has to run before initialize, which passes the loaded values to the position
 * object. The switch state and the shaft window together decide the clearance condition.
 */
#include "presser_foot/PFPKR7/CPresserFootMeasure.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IMachinePosition.h"
#include "io/IOPI/ISpeedMeasuring.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "presser_foot/PCSI/CFabricThicknessInput.h"
#include "presser_foot/PFPKR7/PFPKR7Events.h"
#include "presser_foot/PFPKR7/PFPKR7TraceZone.h"
#include "serialisation/EXMI/CTAV_HwError.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cmath>

namespace PFPKR7
{

// Only keeps the thread; the position object that runs on it is created in initialize, once the
// configuration is known.
CPresserFootMeasure::CPresserFootMeasure(OMThread* thread) : m_thread(thread) {}

CPresserFootMeasure::~CPresserFootMeasure() = default;

// The names are the keys of the stored record, so renaming one separates it from values already
// saved.
void CPresserFootMeasure::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "CalibrationPosition", m_calibrationPosition);
    SERI::declare(context, "Factor", m_factor);
    SERI::declare(context, "Offset", m_offset);
    SERI::declare(context, "ExceptionRange", m_exceptionRange);
}

bool CPresserFootMeasure::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        PFPKR7::trace(TCSI::eError, std::string(className) + " could not be loaded");
        return false;
    }
    return true;
}

// An absent speed or machine position point is accepted and its value later reads as 0, but a
// point of the wrong type fails the step. The position object is built even after a failure and
// receives the same token, so it can report its own missing inputs.
void CPresserFootMeasure::initialize(SYMI::CStepTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "presser foot measurement without I/O points");
    bool ok = true;
    if (points->hasIOPoint(SPEED_POINT))
    {
        m_speedPoint = IOPI::ISpeedMeasuring::castFrom(points->getIOPoint(SPEED_POINT));
        if (m_speedPoint != nullptr)
        {
            // The call stands to the left of && so that it is made even when ok is already false.
            ok = m_speedPoint->open() && ok;
            ok = m_speedPoint->activate() && ok;
        }
        else
        {
            ok = false;
        }
    }
    if (points->hasIOPoint(MACHINE_POSITION_POINT))
    {
        m_machinePosition =
            IOPI::IMachinePosition::castFrom(points->getIOPoint(MACHINE_POSITION_POINT));
        if (m_machinePosition != nullptr)
        {
            static_cast<void>(m_machinePosition->open());
            static_cast<void>(m_machinePosition->activate());
        }
        else
        {
            ok = false;
        }
    }
    // The caller may pass no token, so it is tested before use.
    if (!ok && !token.isNull())
        token.get()->fail();
    m_position = std::make_unique<CPresserFootPosition>(m_calibrationPosition, m_factor, m_offset,
                                                        token, m_thread);
    static_cast<void>(m_position->startBehavior());
}

// False before initialize or before the first reference; mm is then left untouched.
bool CPresserFootMeasure::getPositionMm(double& mm)
{
    return m_position != nullptr && m_position->getPositionMm(mm);
}

// Builds one sample from whatever can be read. Calling it also drives the publishing of the foot
// height, because getPositionMm publishes as a side effect.
void CPresserFootMeasure::updateStrategyInput(PCSI::CFabricThicknessInput& sample,
                                              double stepperPositionMm, bool stepperMoving)
{
    uint32_t speed = 0;
    bool speedFlag = false;
    // A failed read may have left something in the variable, so it is put back to 0; the shaft
    // position below is handled the same way.
    if (m_speedPoint != nullptr && !m_speedPoint->readSpeed(speed, speedFlag))
        speed = 0;
    int shaft = 0;
    if (m_machinePosition != nullptr && !m_machinePosition->getPosition(shaft))
        shaft = 0;
    // Multiplying before dividing keeps the fraction of a turn, which integer division would
    // otherwise cut to 0. A quarter of SHAFT_INCREMENTS gives 90, and parts of a degree are
    // dropped.
    const uint32_t angle = (static_cast<uint32_t>(shaft) * 360u) / SHAFT_INCREMENTS;
    // Initialised because getPositionMm may leave it unwritten; the sample then carries 0 mm.
    double mm = 0.0;
    static_cast<void>(getPositionMm(mm));
    // The strategies classify samples by the shaft angle alone: the reading's flag stays out.
    sample.fill(static_cast<float>(mm), static_cast<int32_t>(speed), static_cast<float>(angle),
                false, static_cast<float>(stepperPositionMm), stepperMoving);
}

CPresserFootMeasure::CPresserFootPosition::CPresserFootPosition(double calibrationPositionMm,
                                                                double factor, double /*offset*/,
                                                                SYMI::CStepTokenPtr token,
                                                                OMThread* thread)
    : OMReactive(thread), m_calibrationPositionMm(calibrationPositionMm),
      m_factorMmPerCount(factor), m_positionObservable("PresserfootPosition[mm]", traceZone, 0.0f),
      m_rawPositionObservable("RawPresserfootPosition[inc]", traceZone, 0)
{
    // Lives as long as its measure, which deletes it.
    setShouldDelete(false);
    // The interrupt's pool is made now, not at the first switch change on the input's thread.
    static_cast<void>(evPFPFootOverlift::getMemoryPool());
    bool ok = false;
    if (IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance())
    {
        // The two inputs are only of use together: the switch says when the foot is at its
        // reference and the counter says where that is. If either is missing or of the wrong type,
        // both pointers end up null.
        if (points->hasIOPoint(OVERLIFT_INPUT) && points->hasIOPoint(COUNTER_INPUT))
        {
            m_overliftInput = IOPI::IDigitalInput::castFrom(points->getIOPoint(OVERLIFT_INPUT));
            m_counterInput = IOPI::IDigitalInput::castFrom(points->getIOPoint(COUNTER_INPUT));
        }
        ok = m_overliftInput != nullptr && m_counterInput != nullptr;
    }
    if (ok)
    {
        static_cast<void>(m_overliftInput->open());
        // The callback is set before the input is activated, so a change right after activation
        // finds its receiver.
        static_cast<void>(m_overliftInput->setInterruptCB(this));
        static_cast<void>(m_overliftInput->activate());
        static_cast<void>(m_counterInput->open());
        static_cast<void>(m_counterInput->activate());
    }
    else
    {
        m_overliftInput = nullptr;
        m_counterInput = nullptr;
    }
    subscribe(PARI::TAV_PFP_CALIBRATION_POSITION, true);
    registerWindow(m_clearanceWindowName, 0);
    // The object stays usable without its inputs: no interrupt arrives, no reference is ever set
    // and getPositionMm keeps returning false.
    if (!ok && !token.isNull())
        token.get()->fail();
}

CPresserFootMeasure::CPresserFootPosition::~CPresserFootPosition()
{
    // No interrupt may reach a half-destroyed object.
    if (m_overliftInput != nullptr)
        static_cast<void>(m_overliftInput->setInterruptCB(nullptr));
    unregisterWindow(m_clearanceWindowName);
}

// The number of distinct counts, one more than the highest: a maximum of 65535 gives 65536. The
// sum is made in 64 bits so that the largest 32-bit maximum does not overflow. Without a counter
// it is 1, which makes the half range 0.
int64_t CPresserFootMeasure::CPresserFootPosition::counterRange() const
{
    return m_counterInput != nullptr ? static_cast<int64_t>(m_counterInput->getRangeMax()) + 1 : 1;
}

// Shifts a raw count so that the reference lies at half the range, and wraps the result back into
// it. With range 65536 and the reference at count 100 the offset is 32668. Raw 65530 then gives
// 98198, wrapped to 32662, which is 106 steps below the middle although the counter ran through 0.
// One correction is enough, because the offset is at most half the range in size.
int64_t CPresserFootMeasure::CPresserFootPosition::normalize(int32_t raw) const
{
    const int64_t range = counterRange();
    int64_t v = static_cast<int64_t>(raw) + m_countOffset;
    if (v >= range)
        v -= range;
    else if (v < 0)
        v += range;
    return v;
}

// Called on the input's thread, so it only captures the values and posts them. The count is read
// here because the foot may have moved on by the time the event is handled.
void CPresserFootMeasure::CPresserFootPosition::onInterrupt()
{
    if (m_counterInput == nullptr || m_overliftInput == nullptr)
        return;
    int count = 0;
    int state = 0;
    static_cast<void>(m_counterInput->read(count));
    static_cast<void>(m_overliftInput->read(state));
    // A newer change follows a dropped one: a burst must not drain the pool.
    if (evPFPFootOverlift::getUsedCount() >= POST_LIMIT)
        return;
    if (!OMReactive::send(new evPFPFootOverlift(count, state != 0)))
    {
        // The framework disposed the event; the switch's next change reports again.
        ++m_refusedPosts;
        PFPKR7::trace(TCSI::eWarning, std::string(evPFPFootOverlift::eventName) + " not queued");
    }
}

// Handles the overlift event directly, ahead of the base class; the id check is what makes the
// cast valid. Everything else goes to OMReactive.
bool CPresserFootMeasure::CPresserFootPosition::takeEvent(OMEvent& event)
{
    if (event.getId() != evPFPFootOverlift::Id)
        return OMReactive::takeEvent(event);
    const auto& overlift = static_cast<const evPFPFootOverlift&>(event);
    onOverlift(overlift.count, overlift.overlift);
    return true;
}

// Handles a switch change on the object's own thread. The first overlift without a reference
// defines it; later ones only compare, and the offset stays as it is until a reset value arrives.
void CPresserFootMeasure::CPresserFootPosition::onOverlift(int32_t count, bool overlift)
{
    const int64_t half = counterRange() / 2;
    if (!m_calibrated && overlift)
    {
        // Chosen so that this very count normalises to half the range, leaving equal room in both
        // directions before a wrap. The check below therefore sees no deviation for the event that
        // sets the reference.
        m_countOffset = static_cast<int32_t>(half - count);
        m_calibrated = true;
        m_upperCountLimit = static_cast<int32_t>(half + m_stepTolerance);
        m_lowerCountLimit = static_cast<int32_t>(half - m_stepTolerance);
    }
    // A released switch says nothing about the exact position, so only the clearance condition is
    // updated.
    if (!overlift)
    {
        m_overliftActive = false;
        updateClearanceCondition();
        return;
    }
    m_overliftActive = true;
    updateClearanceCondition();
    // At the switch the count should be back at half the range. With a half of 32768 and a
    // tolerance of 20, 32748 to 32788 passes and 32789 is reported as lost steps.
    const auto p = static_cast<uint32_t>(normalize(count));
    if (p > static_cast<uint32_t>(m_upperCountLimit) ||
        p < static_cast<uint32_t>(m_lowerCountLimit))
    {
        EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance();
        if (exceptions == nullptr)
            return;
        EXMI::IException* error = new EXMI::CTAV_HwError(LOST_STEPS, LOST_STEPS_SEVERITY);
        // This reference keeps the exception object alive across the call to the manager and is
        // given back right after it.
        error->addRef();
        exceptions->throwException(error);
        error->release();
    }
}

// The result tells whether a reference exists, not whether a new reading was made. When the
// counter cannot be read it is still true and mm keeps the caller's value, so callers should
// initialise it.
bool CPresserFootMeasure::CPresserFootPosition::getPositionMm(double& mm)
{
    if (!m_calibrated || m_counterInput == nullptr)
        return m_calibrated;
    int raw = 0;
    // Nothing new was measured: nothing to publish.
    if (!m_counterInput->read(raw))
        return true;
    // The raw count is traced on every change, independent of the rule for publishing the height.
    if (raw != m_lastRawCount)
        m_rawPositionObservable.setValue(raw);
    m_lastRawCount = raw;
    // Steps are signed and 0 at the switch, where the height equals the calibration position. With
    // 0.01 mm per count and a calibration position of 5 mm, 106 steps below give 3.94 mm.
    const int64_t steps = normalize(raw) - counterRange() / 2;
    mm = static_cast<double>(steps) * m_factorMmPerCount + m_calibrationPositionMm;
    // The first reading after a reference is published whatever its step value, so a foot that
    // has not moved from its switch has a height for its readers; an unreferenced counter
    // publishes nothing, as its height is unknown.
    if (!m_publishedSinceReference || steps != m_lastSteps)
    {
        m_positionObservable.setValue(static_cast<float>(mm));
        CMsgPARParameterChangedSender::send(PARI::CParameterPtr(new PARI::CParameter(
            PARI::TAV_PRESSER_FOOT_POSITION, new PARI::CVariant(static_cast<float>(mm)),
            new PARI::CVariant(PUBLISHED_MIN_MM), new PARI::CVariant(PUBLISHED_MAX_MM))));
        m_publishedSinceReference = true;
    }
    // Updated only after the comparison above, which needs the previous value.
    m_lastSteps = steps;
    return true;
}

// The first flag is false only while the foot is overlifted outside the clearance window. The two
// branches exclude each other, and m_conditionState remembers what was sent last, so a message
// goes out only when the outcome changes. Both the switch handler and the window receiver call
// this after storing their part.
void CPresserFootMeasure::CPresserFootPosition::updateClearanceCondition()
{
    if (!m_inClearanceWindow && m_overliftActive && m_conditionState != 0)
    {
        static_cast<void>(
            CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
                CCVI::PresserFootNeedleBarClearance, false, false));
        m_conditionState = 0;
    }
    if ((!m_overliftActive || m_inClearanceWindow) && m_conditionState != 1)
    {
        static_cast<void>(
            CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
                CCVI::PresserFootNeedleBarClearance, true, false));
        m_conditionState = 1;
    }
}

// Takes a new calibration height while running. A published value 1 mm above MIRROR_REFERENCE_MM
// places the reference 1 mm below it.
void CPresserFootMeasure::CPresserFootPosition::receive(
    const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (PARI::CParameter::getIdOf(parameter) != PARI::TAV_PFP_CALIBRATION_POSITION ||
        !PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    // A value of another type, or one that is not finite, leaves the present calibration in force;
    // a NaN would spoil every later height.
    if (value == nullptr || !(value->isFloat() || value->isLong()) ||
        !std::isfinite(value->getFloat()))
        return;
    // Mirrored about the reference, as the stepper's calibration height is. The same count is
    // another height now: the next reading publishes it.
    m_calibrationPositionMm = 2.0 * MIRROR_REFERENCE_MM - static_cast<double>(value->getFloat());
    m_publishedSinceReference = false;
}

void CPresserFootMeasure::CPresserFootPosition::receive(
    const UMSI::CMsgUMSPositionWindowReached& message)
{
    m_inClearanceWindow = message.getInWindow();
    updateClearanceCondition();
}

void CPresserFootMeasure::CPresserFootPosition::receive(const MSGI::CMsgValue& message)
{
    if (message.getValueName() == RESET_VALUE)
    {
        // Only a positive value resets. Heights stop until the next overlift sets a new reference,
        // and the first reading after that is published even if its step value is the old one.
        if (message.getValue() > 0)
        {
            m_calibrated = false;
            m_publishedSinceReference = false;
        }
    }
    else if (message.getValueName() == FACTOR_VALUE)
    {
        // Replaces the factor in this object only, not the measure's configured one; it applies
        // from the next reading.
        if (std::isfinite(message.getValue()))
            m_factorMmPerCount = message.getValue();
    }
}

} // namespace PFPKR7
