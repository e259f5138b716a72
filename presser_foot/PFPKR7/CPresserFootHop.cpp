/*
 * Turns requests from pressure control, stepper reports and shaft window messages into events for
 * a small statechart whose entry actions move the foot's stepper. enterHopStrategy starts the
 * path, approachFabric settles m_upPosition, a known stepper position leads on into Hop, and the
 * window messages then switch between Down and Up. m_hopSteps has to be written before the down
 * event is raised, because a raised event runs its entry action before raise returns. m_stepper is
 * borrowed through setStepper; while it is null the states still change but no move is made.
 */
#include "presser_foot/PFPKR7/CPresserFootHop.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/ISpeedMeasuring.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMState.h"
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"
#include "presser_foot/PFPKR7/PFPKR7Published.h"
#include "presser_foot/PFPKR7/PFPKR7TraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>

namespace PFPKR7
{

CPresserFootHop::CPresserFootHop(OMThread* thread) : OMReactive(thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "presser foot hop without a thread");
    // The pressure statechart owns the hop and deletes it.
    setShouldDelete(false);
    // These events are members, so a delete by the framework would free memory that was never
    // allocated separately.
    for (OMEvent* event : {static_cast<OMEvent*>(&m_enter), static_cast<OMEvent*>(&m_leave),
                           static_cast<OMEvent*>(&m_down), static_cast<OMEvent*>(&m_up),
                           static_cast<OMEvent*>(&m_ready)})
        event->setDeleteAfterConsume(false);
    buildStates();
    for (int id : {PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, PARI::TAV_PRESSER_FOOT_STEPPER_POSITION})
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(id, true);
}

CPresserFootHop::~CPresserFootHop()
{
    // Withdraws events still queued for this object, such as the toStepperReady sent by
    // approachFabric, which could otherwise arrive after destruction.
    cancelEvents();
}

// Wires the states once, from the constructor. The actions read m_stepper and the settings when
// they run, so setStepper and readConfiguration may come later. An event the current state does
// not list has no effect, for example a leave request in Idle or a ready report in Up.
void CPresserFootHop::buildStates()
{
    OMLeafState& idle = root().leaf("Idle");
    OMLeafState& moveToFabric = root().leaf("MoveToFabric");
    OMOrState& hop = root().orState("Hop");
    OMLeafState& up = hop.leaf("Up");
    OMLeafState& down = hop.leaf("Down");
    OMLeafState& calibrate = root().leaf("Calibrate");
    root().setDefault(idle);
    hop.setDefault(up);

    idle.on<toEnterHopStrategy_CPresserFootHop_Event>(moveToFabric);

    moveToFabric.onEntry([this] { approachFabric(); })
        .on<toLeaveHopStrategy_CPresserFootHop_Event>(idle)
        .on<toStepperReady_CPresserFootHop_Event>(hop);

    hop.onEntry([this] {
           int32_t minTime = 0;
           if (m_stepper != nullptr)
           {
               // The order matters: the profile is calculated for the strategy just set, and the
               // ramp times are read from that profile. It reaches up to MaxHopSteps, the highest
               // count hopDepth asks for.
               m_stepper->setStrategy(m_strategy);
               m_stepper->calculateRampProfile(m_maxHopSteps);
               minTime = m_stepper->getRampTime(m_minHopSteps);
           }
           // A negative ramp time is raised to 0 first, as the cast to unsigned would turn -1 into
           // 4294967295.
           registerWindow(m_windowName, static_cast<uint32_t>(std::max(minTime, 0)));
           m_windowRegistered = true;
       })
        .onExit([this] {
            if (m_stepper != nullptr)
                m_stepper->setStrategy("");
            unregisterWindow(m_windowName);
            m_windowRegistered = false;
        })
        .on<toLeaveHopStrategy_CPresserFootHop_Event>(calibrate);

    up.onEntry([this] {
          if (m_stepper != nullptr)
              m_stepper->moveToPositionDirect(m_upPosition);
      }).on<toPositionDown_CPresserFootHop_Event>(down);

    // Lower positions have smaller step numbers: from -504 with 32 hop steps the target is -536.
    // The depth is taken from the fixed upper position, so successive hops do not add up.
    down.onEntry([this] {
            if (m_stepper != nullptr)
                m_stepper->moveToPositionDirect(m_upPosition - m_hopSteps);
        })
        .on<toPositionUp_CPresserFootHop_Event>(up);

    // Nothing to do on the way back: the completion leads on to Idle.
    calibrate.onEntry([this, &idle] { transitionTo(idle); });
}

void CPresserFootHop::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "MinHopSteps", m_minHopSteps);
    SERI::declare(context, "MaxHopSteps", m_maxHopSteps);
    SERI::declare(context, "UseFixPosition", m_useFixPosition);
    SERI::declare(context, "FixPositionMm", m_fixPositionMm);
    SERI::declare(context, "Strategy", m_strategy);
}

// False covers two cases: a record that could not be loaded, where configure does not run, and a
// refused record, where the defaults are already in place.
bool CPresserFootHop::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        trace(TCSI::eError, std::string(className) + " could not be loaded");
        return false;
    }
    return configure();
}

bool CPresserFootHop::configure()
{
    std::string refusal;
    // The first failed check supplies the message. Equal limits pass, so 20 and 20 is accepted
    // while 50 and 40 is refused.
    if (m_minHopSteps < 0)
        refusal = "MinHopSteps " + std::to_string(m_minHopSteps) + " is below 0";
    else if (m_minHopSteps > m_maxHopSteps)
        refusal = "MinHopSteps " + std::to_string(m_minHopSteps) + " is above MaxHopSteps " +
                  std::to_string(m_maxHopSteps);
    else if (!std::isfinite(m_fixPositionMm))
        refusal = "FixPositionMm is no height";
    if (refusal.empty())
        return true;
    trace(TCSI::eError, std::string(className) + ": " + refusal);
    // All five settings are replaced, the valid ones too, so a refused record is never mixed with
    // defaults.
    m_minHopSteps = MIN_HOP_STEPS;
    m_maxHopSteps = MAX_HOP_STEPS;
    m_useFixPosition = false;
    m_fixPositionMm = 0.0f;
    m_strategy = STRATEGY;
    return false;
}

void CPresserFootHop::initialize(SYMI::CStepTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr && points->hasIOPoint(SPEED_POINT))
    {
        m_speedPoint = IOPI::ISpeedMeasuring::castFrom(points->getIOPoint(SPEED_POINT));
        if (m_speedPoint != nullptr)
        {
            static_cast<void>(m_speedPoint->open());
            static_cast<void>(m_speedPoint->activate());
        }
    }
    startBehavior();
    token = nullptr;
}

void CPresserFootHop::raise(OMEvent& event)
{
    static_cast<void>(triggerEvent(&event));
}

// Without a published value, or with one other than 2, an entry request is treated like a leave: a
// hop still running is ended and false tells the caller that the hop does not take the foot.
bool CPresserFootHop::enterHopStrategy(bool enter)
{
    const std::optional<int32_t> upperBound = publishedLong(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND);
    if (enter && upperBound && *upperBound == 2)
    {
        raise(m_enter);
        return true;
    }
    raise(m_leave);
    return false;
}

// Reports keep coming while the foot hops, but only MoveToFabric has a transition for the ready
// event.
void CPresserFootHop::stepperStateChanged(bool positionKnown)
{
    if (positionKnown)
        raise(m_ready);
}

// Chooses the upper position once per approach; every later hop is measured from it. A missing or
// non-finite foot height falls back to FixPositionMm with a warning. A foot measured at 1.0 mm
// gives a target of 6.2 mm.
void CPresserFootHop::approachFabric()
{
    double mm = m_fixPositionMm;
    if (!m_useFixPosition)
    {
        const std::optional<float> foot = publishedFloat(PARI::TAV_PRESSER_FOOT_POSITION);
        if (foot && std::isfinite(*foot))
            mm = static_cast<double>(static_cast<float>(*foot + LIFT_MM));
        else
            trace(TCSI::eWarning, std::string(className) +
                                      ": no measured foot position, the hop starts from "
                                      "FixPositionMm");
    }
    // No move and no ready event follow here, so the chart waits in MoveToFabric.
    if (m_stepper == nullptr)
        return;
    m_upPosition = m_stepper->convertMmToSteps(mm);
    m_stepper->moveToPositionDirect(m_upPosition);
    // A foot that already stands there makes no move, so no report would end the approach.
    int32_t at = 0;
    if (m_stepper->isCalibrated() && m_stepper->getPositionSteps(at) &&
        at == m_stepper->getDirectTarget())
    {
        // Queued, not triggered, because this runs inside the entry action of MoveToFabric and the
        // transition into that state has to finish first. This event is allocated for the queue,
        // unlike the reusable m_ready.
        if (!OMReactive::send(new toStepperReady_CPresserFootHop_Event()))
            trace(TCSI::eError, std::string(className) + ": toStepperReady not queued");
    }
}

// With the limits 10 and 40, if 36 is the first count whose ramp time exceeds the window, the
// depth is 32. If even 10 steps take too long it is 6, and if all 40 fit the loop ends at 41 and
// gives 37.
int32_t CPresserFootHop::hopDepth(int32_t windowTimeUs) const
{
    int32_t steps = m_minHopSteps;
    while (steps <= m_maxHopSteps && windowTimeUs >= m_stepper->getRampTime(steps))
        ++steps;
    return steps - HOP_MARGIN;
}

void CPresserFootHop::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (message.getWindowName() != m_windowName)
        return;
    if (message.getInWindow())
    {
        // The depth comes before the event, since Down's entry uses it at once. A repeated message
        // while already in Down renews the depth but starts no second move.
        if (m_stepper != nullptr)
            m_hopSteps = hopDepth(message.getWindowTimeUs());
        raise(m_down);
    }
    else
    {
        raise(m_up);
    }
}

} // namespace PFPKR7
