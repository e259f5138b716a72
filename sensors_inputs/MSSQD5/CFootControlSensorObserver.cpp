/*
 * Sorts pedal readings into classes and passes them to the foot control, holding presses back
 * while the upper shaft security is inactive. A reading comes in through inputChanged, which
 * classifies it, drops repeats, keeps the newest class and value, and then triggers a press or
 * release event. The states decide when forward hands over the kept pair, so a delayed press
 * carries the newest reading and not the one that caused the event. Configuration and point must
 * be set before initialize, which makes the poller and starts the states.
 */
#include "sensors_inputs/MSSQD5/CFootControlSensorObserver.h"

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/UHD/CAnalogInputPoller.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMState.h"
#include "sensors_inputs/MSSQD5/MSSQD5Pollers.h"
#include "sensors_inputs/MSSQD5/MSSQD5TraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace MSSQD5
{

using PedalObserver = CManualSpeedSensor::CFootControlSensorObserver;

PedalObserver::CFootControlSensorObserver(IManualSpeedSensorInputs& owner, OMThread* thread)
    : OMReactive(thread), m_owner(owner)
{
    setShouldDelete(false);
    buildStates();
}

PedalObserver::~CFootControlSensorObserver()
{
    // The poller goes before the events are cancelled: it calls inputChanged on this object, which
    // could otherwise trigger new events after the cancelling.
    deletePoller(m_poller);
    cancelEvents();
}

void PedalObserver::buildStates()
{
    OMLeafState& idle = root().leaf("idle");
    OMLeafState& waitUSS = root().leaf("waitUSS");

    // A forwarded press stays in idle, so that further pedal movement is passed on reading by
    // reading for as long as the security is active.
    idle.on<toPressFC_CFootControlSensorObserver_Event>([this, &waitUSS] {
            if (!forwardIfSecurityActive())
                transitionTo(waitUSS);
        })
        .on<toReleaseFC_CFootControlSensorObserver_Event>([this, &idle] {
            forward();
            transitionTo(idle);
        });

    // A press has no handler here, but inputChanged has already stored its class and value, so the
    // forward that ends the wait sends the latest pedal position.
    waitUSS
        .on<toUSSActive_CFootControlSensorObserver_Event>([this, &idle] {
            // The security's last state is asked again instead of relying on the event; if it is
            // no longer active, the press goes on waiting.
            if (forwardIfSecurityActive())
                transitionTo(idle);
        })
        .on<toReleaseFC_CFootControlSensorObserver_Event>([this, &idle] {
            forward();
            transitionTo(idle);
        });
}

void PedalObserver::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Range0Inactive", m_range0Inactive);
    SERI::declare(context, "Range1Undefined", m_range1Undefined);
    SERI::declare(context, "Range2Backward", m_range2Backward);
    SERI::declare(context, "Range3Undefined", m_range3Undefined);
    SERI::declare(context, "Range4ForwardMin", m_range4ForwardMin);
    SERI::declare(context, "Range5ForwardPercentage", m_range5ForwardPercentage);
    SERI::declare(context, "FilterCount", m_filterCount);
}

// Returns the reason as text, so that loadConfiguration can trace it. Equal limits are refused
// too: 105 and 105 would make scaleForward divide by 0.
std::string PedalObserver::checkConfiguration() const
{
    // The forward band's span divides the scaling.
    if (m_range5ForwardPercentage <= m_range4ForwardMin)
        return "Range5ForwardPercentage " + std::to_string(m_range5ForwardPercentage) +
               " is not above Range4ForwardMin " + std::to_string(m_range4ForwardMin);
    return {};
}

bool PedalObserver::loadConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(this))
    {
        MSSQD5::trace(TCSI::eError, std::string(CLASS_NAME) + " could not be loaded");
        return false;
    }
    const std::string refusal = checkConfiguration();
    if (!refusal.empty())
    {
        MSSQD5::trace(TCSI::eError, std::string(CLASS_NAME) + ": " + refusal);
        return false;
    }
    return true;
}

bool PedalObserver::setIOPoint(const std::string& name)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "no I/O point registry");
    IOPI::IIOPoint* point = points->getIOPoint(name);
    std::string refusal;
    if (point == nullptr)
        refusal = "is missing";
    else if ((m_point = IOPI::IAnalogInput::castFrom(point)) == nullptr)
        refusal = "is not an analog input";
    // The position is a share of the range maximum.
    else if (m_point->getRangeMax() == 0)
        refusal = "has range maximum 0; it must be above 0";
    if (refusal.empty())
        return true;
    // A point refused for its range maximum is already stored by now; clearing it makes a later
    // initialize stop at its assertion.
    m_point = nullptr;
    MSSQD5::trace(TCSI::eError, std::string(CLASS_NAME) + ": point \"" + name + "\" " + refusal);
    return false;
}

void PedalObserver::initialize(SYMI::CStepTokenPtr token)
{
    TCSI_ASSERT_TEXT(m_point != nullptr, "pedal observer without a point");
    m_point->activate();
    // The filter count and polling rate are taken over here, so loadConfiguration and
    // setPollingRate must have run before.
    m_poller = std::make_unique<UHD::CAnalogInputPoller>(
        m_pollingRate, m_filterCount, m_discriminator, this, m_point, OMReactive::getThread());
    m_poller->initialize(token);
    startBehavior();
}

void PedalObserver::startPolling()
{
    TCSI_ASSERT_TEXT(m_poller != nullptr, "pedal observer polled before it was initialised");
    m_poller->start();
}

void PedalObserver::stopPolling()
{
    TCSI_ASSERT_TEXT(m_poller != nullptr, "pedal observer stopped before it was initialised");
    // No reading is ever classified as NO_CLASS, so the next one differs from it and is reported.
    // Without this, a pedal at rest both before and after a reconnection would count as a repeat,
    // and the foot control would keep waiting for its inactive report.
    m_lastClass = NO_CLASS;
    m_poller->stop();
}

uint32_t PedalObserver::getRangeMax() const
{
    TCSI_ASSERT_TEXT(m_point != nullptr, "pedal observer without a point");
    return m_point->getRangeMax();
}

uint32_t PedalObserver::getRangeMin() const
{
    TCSI_ASSERT_TEXT(m_point != nullptr, "pedal observer without a point");
    return m_point->getRangeMin();
}

// Maps the span between the two forward limits onto the width of the point's range. With limits
// 105 and 175 and a range of 0..255, reading 140 gives 35 * 255 / 70 = 127. Readings from 80 to
// 105 give 0, because they are raised to the lower limit first, and reading 200 would give 346 and
// is capped at 255.
uint32_t PedalObserver::scaleForward(uint32_t reading) const
{
    const uint32_t from = std::max(reading, m_range4ForwardMin);
    const uint32_t pmax = getRangeMax();
    // Wide, so that a large range cannot wrap the product.
    const uint64_t value = static_cast<uint64_t>(from - m_range4ForwardMin) *
                           static_cast<uint32_t>(pmax - getRangeMin()) /
                           (m_range5ForwardPercentage - m_range4ForwardMin);
    return static_cast<uint32_t>(std::min<uint64_t>(value, pmax));
}

void PedalObserver::publishPosition(int32_t position)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SRC_FOOT_CONTROL_POSITION, new PARI::CVariant(position),
                             new PARI::CVariant(int32_t{0}), new PARI::CVariant(int32_t{100}))));
}

// With the default limits, readings below 5 are inactive (0), 5 to 39 undefined (-1), 40 to 54
// kickback (2), 55 to 79 undefined again, and 80 or more forward (3). The forward test comes
// first, so it wins should the limits overlap. The undefined bands publish nothing, and the last
// published position stands.
void PedalObserver::classify(uint32_t reading, int32_t& footControlClass, uint32_t& value)
{
    if (reading >= m_range3Undefined)
    {
        footControlClass = 3;
        value = scaleForward(reading);
        // scaleForward caps the value at the range maximum, so the share cannot exceed 100; a
        // value of 127 out of 255 gives 49. The maximum is not 0, as setIOPoint refuses such a
        // point.
        publishPosition(static_cast<int32_t>(static_cast<uint64_t>(value) * 100 / getRangeMax()));
    }
    else if (reading < m_range0Inactive)
    {
        footControlClass = 0;
        value = 0;
        publishPosition(0);
    }
    else if (reading < m_range1Undefined)
    {
        footControlClass = -1;
        // The reading itself is kept as the value, so each different reading in this band counts
        // as a change and is reported, unlike in the upper undefined band.
        value = reading;
    }
    else if (reading < m_range2Backward)
    {
        footControlClass = 2;
        value = 0;
        publishPosition(-1);
    }
    else
    {
        footControlClass = -1;
        value = 0;
    }
}

// The position is published inside classify, before the test for repeats and without regard to the
// security; only the report to the foot control depends on them.
void PedalObserver::inputChanged(int32_t reading)
{
    int32_t footControlClass = -1;
    uint32_t value = 0;
    classify(static_cast<uint32_t>(reading), footControlClass, value);
    if (footControlClass == m_lastClass && value == m_lastValue)
        return;
    // Class and value are stored before the event is triggered, because forward reads them from
    // these fields.
    m_lastClass = footControlClass;
    m_lastValue = value;
    if (footControlClass == 0)
        toReleaseFC();
    else
        toPressFC();
}

void PedalObserver::toPressFC()
{
    static_cast<void>(triggerEvent(new toPressFC_CFootControlSensorObserver_Event()));
}

void PedalObserver::toReleaseFC()
{
    static_cast<void>(triggerEvent(new toReleaseFC_CFootControlSensorObserver_Event()));
}

void PedalObserver::toUSSActive()
{
    static_cast<void>(triggerEvent(new toUSSActive_CFootControlSensorObserver_Event()));
}

void PedalObserver::receive(const USSI::CMsgUSSState& message)
{
    // A message that the security is inactive needs no event: the next press asks for the last
    // state itself.
    if (message.getActive())
        toUSSActive();
}

void PedalObserver::forward()
{
    m_owner.setFootControlState(m_lastValue, m_lastClass);
}

bool PedalObserver::forwardIfSecurityActive()
{
    if (!USSI::CMsgUSSState::getLastActive())
        return false;
    forward();
    return true;
}

} // namespace MSSQD5
