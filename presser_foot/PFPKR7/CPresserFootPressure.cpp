/*
 * Runs the presser foot as a two-mode statechart: messages, timer ticks and stepper reports become
 * triggered events or direct calls on the stepper. The constructor builds the states, but their
 * actions run only once initialize has wired the parts and started the behaviour. Each tick
 * refreshes one shared sample, from which pressure control derives its next target. Move requests
 * pass through moveRequest and the stepper's reports come back through stepperStateChanged; both
 * pick their path by the state active at that moment.
 */
#include "presser_foot/PFPKR7/CPresserFootPressure.h"

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMState.h"
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"
#include "presser_foot/PFPKR7/CPresserFootControlUnit.h"
#include "presser_foot/PFPKR7/CPresserFootHop.h"
#include "presser_foot/PFPKR7/CPresserFootMeasure.h"
#include "presser_foot/PFPKR7/PFPKR7TraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cmath>
#include <string>

namespace PFPKR7
{

CPresserFootPressure::CPresserFootPressure(OMThread* thread,
                                           std::unique_ptr<CPresserFootControlUnit> controlUnit)
    : OMReactive(thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "presser foot pressure without a thread");
    // The manager owns the statechart and deletes it in its terminate step.
    setShouldDelete(false);
    // The three events are members raised repeatedly, so the framework must not delete them once
    // consumed.
    for (OMEvent* event : {static_cast<OMEvent*>(&m_inRange), static_cast<OMEvent*>(&m_offRange),
                           static_cast<OMEvent*>(&m_tick)})
        event->setDeleteAfterConsume(false);
    // The actions only capture this, so the states can be built before the parts they use exist.
    buildStates();
    m_controlUnit = controlUnit != nullptr ? std::move(controlUnit)
                                           : std::make_unique<CPresserFootControlUnit>();
    m_measure = std::make_unique<CPresserFootMeasure>(thread);
    m_calibrationParameters = std::make_unique<PARI::CPublicParamSetPacker>(PARAMETER_SET);
    m_stepper = std::make_unique<CPFPStepperHandler>(this, thread);
    m_hop = std::make_unique<CPresserFootHop>(thread);
}

CPresserFootPressure::~CPresserFootPressure()
{
    // The timer stops first so that no new tick arrives while pending events are cancelled and the
    // parts are taken down.
    stopTimer();
    cancelEvents();
    // The hop moves the stepper, the stepper reports here: they go first, in that order.
    m_hop.reset();
    m_stepper.reset();
}

void CPresserFootPressure::buildStates()
{
    OMLeafState& positionPresserFoot = root().leaf("PositionPresserFoot");
    OMOrState& controlPressureFrame = root().orState("ControlPressureFrame");
    // Delays control by one tick. With TimeMs 20, the first tick after entry leads to
    // ControlPressure and the second runs the first control step, so that step comes between 20
    // and 40 ms after entry.
    OMLeafState& wait = controlPressureFrame.leaf("wait");
    OMLeafState& controlPressure = controlPressureFrame.leaf("ControlPressure");
    root().setDefault(positionPresserFoot);
    controlPressureFrame.setDefault(wait);
    m_positionPresserFoot = &positionPresserFoot;
    m_controlPressure = &controlPressure;

    // Entry and every tick alike: the measurement; nothing else happens on the way.
    positionPresserFoot.onEntry([this] { updateMeasurement(); })
        .on<toTimer_CPresserFootPressure_Event>([this] { updateMeasurement(); })
        .on<toInPressureRange_CPresserFootPressure_Event>(controlPressureFrame, [this] {
            // The answer decides what later ticks do: while it is true, controlStep only measures
            // and leaves the stepper to the hop.
            if (m_hop != nullptr)
                m_hopActive = m_hop->enterHopStrategy(true);
        });

    // Declared on the enclosing state, so it leaves pressure control from wait and ControlPressure
    // alike.
    controlPressureFrame.on<toOffPressureRange_CPresserFootPressure_Event>(
        positionPresserFoot, [this] {
            if (m_hop != nullptr)
                m_hopActive = m_hop->enterHopStrategy(false);
        });

    // The first tick only leads on: control steps begin with the second.
    wait.on<toTimer_CPresserFootPressure_Event>(controlPressure);

    controlPressure.on<toTimer_CPresserFootPressure_Event>([this] { controlStep(); });
}

void CPresserFootPressure::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeMs", m_timeMs);
    // Begin is the upper limit and End the lower one, in steps: by default 0 and -896, both
    // inclusive. Exchanged, they would leave a range that no step count meets.
    SERI::declare(context, "PressureRangeBegin", m_pressureRangeBegin);
    SERI::declare(context, "PressureRangeEnd", m_pressureRangeEnd);
}

bool CPresserFootPressure::readConfiguration()
{
    // An empty set (its file could not be loaded) leaves the configured values in force.
    static_cast<void>(m_calibrationParameters->initialize());
    bool ok = true;
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(this);
    if (!loaded)
        trace(TCSI::eError, std::string(className) + " could not be loaded");
    const bool own = loaded && configure();
    ok = own && ok;
    // The call stands before "&& ok" so that an earlier failure does not keep this part from
    // reading its own configuration.
    ok = m_stepper->readConfiguration() && ok;
    ok = m_measure->readConfiguration() && ok;
    ok = m_controlUnit->readConfiguration() && ok;
    if (m_hop != nullptr)
        ok = m_hop->readConfiguration() && ok;
    return ok;
}

bool CPresserFootPressure::configure()
{
    if (m_timeMs >= 1 && m_timeMs <= TIME_MS_MAX)
        return true;
    trace(TCSI::eError, std::string(className) + ": TimeMs " + std::to_string(m_timeMs) +
                            " is outside 1 .. " + std::to_string(TIME_MS_MAX));
    // A bad period discards the whole record: TimeMs 0 gives 20 ms and also puts the pressure
    // range back to -896 .. 0, even if the range read was usable.
    m_timeMs = TIME_MS;
    m_pressureRangeBegin = PRESSURE_RANGE_BEGIN;
    m_pressureRangeEnd = PRESSURE_RANGE_END;
    return false;
}

void CPresserFootPressure::initialize(SYMI::CStepTokenPtr token)
{
    m_controlUnit->initialize(token);
    m_stepper->initialize(token);
    m_measure->initialize(token);
    if (m_hop != nullptr)
    {
        // The hop gets its stepper before its own initialisation.
        m_hop->setStepper(m_stepper.get());
        m_hop->initialize(token);
    }
    if (!startPeriodicTimer(static_cast<unsigned>(m_timeMs)))
        trace(TCSI::eError,
              std::string(className) + ": no timer for " + std::to_string(m_timeMs) + " ms");
    // Started after the parts are initialised, because entering PositionPresserFoot measures at
    // once and uses both stepper and measurement.
    startBehavior();
    token = nullptr;
}

void CPresserFootPressure::calibrate(SYMI::CStepTokenPtr token)
{
    m_stepper->calibrate(token);
    m_measure->calibrate(token);
    token = nullptr;
}

void CPresserFootPressure::prepareTerminate(SYMI::CStepTokenPtr token)
{
    stopTimer();
    token = nullptr;
}

void CPresserFootPressure::raise(OMEvent& event)
{
    // The result is dropped because an event without a transition in the present state is normal,
    // such as off-range while already positioning.
    static_cast<void>(triggerEvent(&event));
}

bool CPresserFootPressure::isControlUnitActive()
{
    return PFPI::CMsgPFPControlUnit::isActive();
}

void CPresserFootPressure::updateMeasurement()
{
    double mm = 0.0;
    // The stepper's return value tells whether it rests; the sample wants the opposite, whether it
    // moves.
    const bool idle = m_stepper->getPositionMm(mm);
    m_measure->updateStrategyInput(m_sample, mm, !idle);
}

void CPresserFootPressure::controlStep()
{
    if (m_hopActive)
    {
        updateMeasurement();
        return;
    }
    double mm = 0.0;
    float target = 0.0f;
    const bool idle = m_stepper->getPositionMm(mm);
    m_measure->updateStrategyInput(m_sample, mm, !idle);
    if (!m_controlUnit->calculate(m_sample, target))
        return;
    // A target that is no height goes nowhere. The sample carries the height as a float, so a
    // target without correction is that float: equal to it, the stepper stays.
    if (!std::isfinite(target) || target == static_cast<float>(mm))
        return;
    // The range is kept in steps, so the target is converted for the check. With the defaults, a
    // target at -900 steps is dropped and the foot stays until a later tick gives one inside.
    if (isInPressureRange(m_stepper->convertMmToSteps(target)))
        m_stepper->moveToPositionMm(target);
}

void CPresserFootPressure::report(const PARI::CNullableValue<int32_t>& position,
                                  const PARI::CNullableValue<int32_t>& nextPosition)
{
    PFPI::CMsgPFPStepperStateChanged::CMsgPFPStepperStateChangedSender::send(
        position, nextPosition, m_stepper->getDeviceUnitRangeMin(),
        m_stepper->getDeviceUnitRangeMax());
}

void CPresserFootPressure::stepperStateChanged(const PARI::CNullableValue<int32_t>& position,
                                               const PARI::CNullableValue<int32_t>& nextPosition)
{
    if (isBehaviorStarted() && m_positionPresserFoot->isActive())
    {
        // A known position without a next one means the move has ended. Ending at -300 steps with
        // the control unit active enters pressure control; a move just started is only reported.
        if (!position.isNull() && nextPosition.isNull() && isControlUnitActive() &&
            isInPressureRange(position.getValue()))
            raise(m_inRange);
        // The event above has already been processed, so the state may have changed, yet the end
        // of the move is still reported from here.
        report(position, nextPosition);
        return;
    }
    if (m_hop != nullptr)
        m_hop->stepperStateChanged(!position.isNull());
}

void CPresserFootPressure::moveRequest(int32_t steps, bool raiseInRange,
                                       const std::function<void()>& move)
{
    // Covers wait as well as positioning: there the move is carried out without a change of mode.
    if (!m_controlPressure->isActive())
    {
        move();
        return;
    }
    if (isControlUnitActive() && isInPressureRange(steps))
    {
        if (raiseInRange)
            raise(m_inRange);
        // Answers as if the move had ended at the requested steps, although the stepper was not
        // moved; control keeps setting the height.
        report(PARI::CNullableValue<int32_t>(steps), PARI::CNullableValue<int32_t>());
        return;
    }
    // The mode changes before the move starts, so that the stepper's reports find
    // PositionPresserFoot active and go out as messages instead of to the hop.
    raise(m_offRange);
    move();
}

void CPresserFootPressure::receive(const PFPI::CMsgPFPStepperMoveToPosition& message)
{
    const int32_t steps = message.getPositionSteps();
    moveRequest(steps, true, [this, steps] { m_stepper->moveToPosition(steps); });
}

void CPresserFootPressure::receive(const PFPI::CMsgPFPStepperMoveToPositionMm& message)
{
    const double mm = message.getPositionMm();
    // The handler refuses a height that is none (with a trace); it is no change of mode either.
    if (!std::isfinite(mm))
    {
        m_stepper->moveToPositionMm(mm);
        return;
    }
    // The whole steps only decide the mode; the move itself gets the height in mm.
    moveRequest(m_stepper->convertMmToSteps(mm), false,
                [this, mm] { m_stepper->moveToPositionMm(mm); });
}

void CPresserFootPressure::receive(const PFPI::CMsgPFPStepperCalibrate&)
{
    m_stepper->startCalibration();
}

void CPresserFootPressure::receive(const PFPI::CMsgPFPControlUnit& message)
{
    // Switching on enters pressure control wherever the foot stands, without a range check.
    // Repeating the same state has no transition and does not ask the hop again.
    raise(message.getActive() ? static_cast<OMEvent&>(m_inRange)
                              : static_cast<OMEvent&>(m_offRange));
}

void CPresserFootPressure::receive(const MSGI::CMsgTimer&)
{
    raise(m_tick);
}

} // namespace PFPKR7
