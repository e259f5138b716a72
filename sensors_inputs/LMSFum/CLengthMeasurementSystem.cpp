/*
 * Turns the readings of an up/down counter into movement reports for registered clients, driven by
 * a statechart. Client requests and drive messages are posted as events, while a window message
 * fires its trigger directly, so the reading is taken inside that message. Reporting, stopping and
 * the start handshake share readCounterDelta, which moves the last value forward, so a caller
 * consumes the movement it gets. resolveRelations and the front end's initialisation must come
 * before doInitialize, which needs the counter and the highest sensitivity.
 */
#include "sensors_inputs/LMSFum/CLengthMeasurementSystem.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"
#include "sensors_inputs/LMSFum/CSensitivityAdjust.h"
#include "sensors_inputs/LMSFum/LMSFumEvents.h"
#include "sensors_inputs/LMSFum/LMSFumTraceZone.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemCB.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemResolutionCB.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemValueCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <string>

namespace LMSFum
{

std::atomic<int32_t> CLengthMeasurementSystem::s_resolution{0};

CLengthMeasurementSystem::CLengthMeasurementSystem(OMThread* thread)
    : TCSI::CObservableReactive("CLengthMeasurementSystem")
{
    TCSI_ASSERT_TEXT(thread != nullptr, "length measurement without a thread");
    // The manager owns the statechart and deletes it when the subsystem ends.
    setShouldDelete(false);
    // The trigger is a member used again for every window, so the framework must not delete it
    // once it is consumed.
    m_trigger.setDeleteAfterConsume(false);
    buildStates();
    OMReactive::setThread(thread);
}

CLengthMeasurementSystem::~CLengthMeasurementSystem()
{
    // Cancelled before the members go, because the reactions to queued events capture this object.
    cancelEvents();
    if (m_windowRegistered)
        unregisterWindow(WINDOW_NAME);
}

void CLengthMeasurementSystem::buildStates()
{
    OMOrState& working = root().orState("Working");
    OMLeafState& idle = working.leaf("Idle");
    OMOrState& onControl = working.orState("OnControl");
    OMLeafState& first = onControl.leaf("First");
    OMLeafState& rest = onControl.leaf("Rest");
    root().setDefault(working);
    working.setDefault(idle);
    onControl.setDefault(first);

    working
        .on<evLMSGetResolution>(
            [](evLMSGetResolution& event) { event.value->onResolution(s_resolution.load()); })
        .on<evLMSRegister>([this](evLMSRegister& event) { registerClient(event.value); })
        .on<evLMSGetValue>([this](evLMSGetValue& event) { answerValue(event.value); })
        .on<evLMSUnregister>([this](evLMSUnregister& event) { unregisterClient(event.value); })
        .on<evLMSSensitivityChange>(
            [this](evLMSSensitivityChange& event) { configureSensitivity(event.value); });

    // Only Idle reacts to a started drive, so a repeated event during a run does not lead back to
    // First.
    idle.on<evLMSDriveStarted>(onControl);

    // The movement after the last window of a run waits for the next run's first report.
    onControl.on<evLMSDriveStopped>(idle, [this] {
        // Added, not assigned: a run that stops before its first window still holds the counts of
        // the run before. With 7 pending and 5 moved, 12 wait.
        int32_t delta = 0;
        if (readCounterDelta(delta))
            m_pendingCounts += delta;
    });

    first.on<toLMSOnReadPosition_CLengthMeasurementSystem_Event>(rest);

    // A reading that fails skips its report; the pending counts then wait for the next one.
    rest.onEntry([this] { reportMovement(); })
        .on<toLMSOnReadPosition_CLengthMeasurementSystem_Event>([this] { reportMovement(); });
}

// A reading without movement succeeds too, so clients are also called with 0. With 12 pending and
// 30 moved they get 42, and only then is the pending count cleared.
void CLengthMeasurementSystem::reportMovement()
{
    int32_t delta = 0;
    if (!readCounterDelta(delta))
        return;
    notifyValueChange(delta + m_pendingCounts);
    m_pendingCounts = 0;
}

void CLengthMeasurementSystem::post(OMEvent* event, const char* name)
{
    const bool queued = OMReactive::send(event);
    if (!queued)
        TCSI_FAIL((std::string(name) + " refused by the length measurement's event queue").c_str());
}

// The pointer stays null when the point is not found; doInitialize checks it again, because there
// a token can be failed.
bool CLengthMeasurementSystem::resolveRelations()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    m_counter = points != nullptr ? IOPI::IDigitalInput::castFrom(points->getIOPoint(COUNTER_NAME))
                                  : nullptr;
    return m_counter != nullptr;
}

void CLengthMeasurementSystem::setResolution(const CLMSFumConfiguration* configuration)
{
    s_resolution.store(static_cast<int32_t>(configuration->getResolution()));
}

void CLengthMeasurementSystem::doInitialize(SYMI::CStepTokenPtr token)
{
    const auto refuse = [&token](const std::string& reason) {
        trace(TCSI::eError, "CLengthMeasurementSystem: " + reason);
        if (token.get() != nullptr)
            token.get()->fail();
    };
    if (!startBehavior())
        return refuse("the statechart does not start");
    if (m_counter == nullptr)
        return refuse(std::string("\"") + COUNTER_NAME + "\" is missing or not a digital input");
    static_cast<void>(m_counter->open());
    static_cast<void>(m_counter->activate());
    int value = 0;
    static_cast<void>(m_counter->read(value));
    m_lastCounterValue = value;
    // Both ends belong to the range, hence the 1: a counter from 0 to 999 has range 1000 and half
    // range 500. The 64-bit subtraction cannot overflow on 32-bit limits.
    const int64_t range = static_cast<int64_t>(m_counter->getRangeMax()) -
                          static_cast<int64_t>(m_counter->getRangeMin()) + 1;
    m_counterRange = static_cast<int32_t>(range);
    m_halfRange = static_cast<int32_t>(static_cast<uint32_t>(m_counterRange) >> 1);
    CMsgUMSImmediatelyBeforeStartReceiver::activate();
    // Replaces the uncorrected calibration that the front end wrote during its own initialisation.
    configureSensitivity(false);
    CMsgPARParameterChangedReceiver::subscribe(PARI::SEW_LENGTH_CONTROL_MODE, true);
}

void CLengthMeasurementSystem::getValue(LMSI::ILengthMeasurementSystemValueCB* callback)
{
    post(new evLMSGetValue(callback), evLMSGetValue::eventName);
}

void CLengthMeasurementSystem::getResolution(LMSI::ILengthMeasurementSystemResolutionCB* callback)
{
    post(new evLMSGetResolution(callback), evLMSGetResolution::eventName);
}

void CLengthMeasurementSystem::registerCB(LMSI::ILengthMeasurementSystemCB* callback)
{
    post(new evLMSRegister(callback), evLMSRegister::eventName);
}

void CLengthMeasurementSystem::changeSensitivity(bool lmsRequired)
{
    post(new evLMSSensitivityChange(lmsRequired), evLMSSensitivityChange::eventName);
}

// Only posts, so the client stays in the list until the event is handled and must live at least
// that long.
void CLengthMeasurementSystem::unregisterCB(LMSI::ILengthMeasurementSystemCB* callback)
{
    post(new evLMSUnregister(callback), evLMSUnregister::eventName);
}

void CLengthMeasurementSystem::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Leaving the window is ignored; otherwise one stitch would be reported twice.
    if (message.getInWindow())
        static_cast<void>(triggerEvent(&m_trigger));
}

void CLengthMeasurementSystem::receive(const UMSI::CMsgUMSDriveState& message)
{
    if (message.getState() == 0)
        post(new evLMSDriveStopped(), evLMSDriveStopped::eventName);
    else
        post(new evLMSDriveStarted(), evLMSDriveStarted::eventName);
}

void CLengthMeasurementSystem::receive(const UMSI::CMsgUMSImmediatelyBeforeStart& /*message*/)
{
    // Movement while the drive stood is not the fabric's travel under the needle.
    int32_t dropped = 0;
    // Only the last value moves on: after a shift from 100 to 160 at standstill the next run
    // counts from 160. The pending counts of the previous run stay.
    static_cast<void>(readCounterDelta(dropped));
    acknowledge();
}

void CLengthMeasurementSystem::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != PARI::SEW_LENGTH_CONTROL_MODE)
        return;
    // The flag keeps registering and unregistering paired: a value that is set, changed and then
    // cleared registers the window once and unregisters it once.
    const bool defined = PARI::CParameter::hasValue(parameter, PARI::TEMP, true);
    if (defined && !m_windowRegistered)
    {
        registerWindow(WINDOW_NAME, 0);
        m_windowRegistered = true;
    }
    else if (!defined && m_windowRegistered)
    {
        unregisterWindow(WINDOW_NAME);
        m_windowRegistered = false;
    }
}

bool CLengthMeasurementSystem::readCounterDelta(int32_t& delta)
{
    delta = 0;
    int current = 0;
    if (m_counter == nullptr || !m_counter->read(current))
    {
        trace(TCSI::eWarning, std::string("CLengthMeasurementSystem: \"") + COUNTER_NAME +
                                  "\" cannot be read: the movement goes with the next report");
        return false;
    }
    // The difference is last minus current, so its sign is turned at the end. With range 1000,
    // going from 990 to 10 gives 980, which is at least 500 and becomes -20, a movement of +20.
    // Going from 10 to 990 gives -980, then 20, a movement of -20. A true movement of more than
    // half the range between two readings would come out with the wrong sign.
    int64_t d = static_cast<int64_t>(m_lastCounterValue) - current;
    if (d == 0)
        return true;
    m_lastCounterValue = current;
    if (d < 0)
        d += m_counterRange;
    if (d >= m_halfRange)
        d -= m_counterRange;
    delta = static_cast<int32_t>(-d);
    return true;
}

// Clients may call registerCB or unregisterCB from the callback: these only post, so the list does
// not change during the loop.
void CLengthMeasurementSystem::notifyValueChange(int32_t counts)
{
    for (LMSI::ILengthMeasurementSystemCB* client : m_clients)
        client->onValueChanged(counts);
}

void CLengthMeasurementSystem::configureSensitivity(bool lmsRequired)
{
    int32_t a = m_configuration->getCalibratedSensitivityA();
    int32_t b = m_configuration->getCalibratedSensitivityB();
    if (!lmsRequired)
    {
        const int32_t correction = m_configuration->getOffset9mmCorrection();
        // The maximum is 0 until the front end has been initialised, which would clamp both
        // channels to 0. With a maximum of 255, a calibrated 200 and a correction of 100 give 255,
        // and a correction of -30 gives 170. The inner std::max keeps the upper bound from falling
        // below the lower one, which std::clamp does not allow.
        const int32_t max = m_adjust->getMaxSensitivity();
        a = std::clamp(a + correction, 0, std::max(max, 0));
        b = std::clamp(b + correction, 0, std::max(max, 0));
    }
    m_adjust->setSensitivityA(a);
    m_adjust->setSensitivityB(b);
    CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_LMS_REQUIRED, new PARI::CVariant(lmsRequired))));
}

void CLengthMeasurementSystem::registerClient(LMSI::ILengthMeasurementSystemCB* callback)
{
    // A second entry would deliver every movement twice to the same client.
    TCSI_ASSERT_TEXT(std::find(m_clients.begin(), m_clients.end(), callback) == m_clients.end(),
                     "length measurement client registered twice");
    m_clients.push_back(callback);
}

void CLengthMeasurementSystem::unregisterClient(LMSI::ILengthMeasurementSystemCB* callback)
{
    const auto found = std::find(m_clients.begin(), m_clients.end(), callback);
    TCSI_ASSERT_TEXT(found != m_clients.end(), "length measurement client not registered");
    m_clients.erase(found);
}

// Hands out the raw reading with the range limits and leaves the last value alone, so a request
// takes no movement away from the next report.
void CLengthMeasurementSystem::answerValue(LMSI::ILengthMeasurementSystemValueCB* callback)
{
    int value = 0;
    const bool read = m_counter != nullptr && m_counter->read(value);
    TCSI_ASSERT_TEXT(read, "the length counter cannot be read");
    callback->onMeasuredValue(value, static_cast<int32_t>(m_counter->getRangeMin()),
                              static_cast<int32_t>(m_counter->getRangeMax()));
}

} // namespace LMSFum
