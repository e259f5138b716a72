// The lower thread observer's chart, its receivers and the service polling; see the header for
// the diagram.
#include "sensors_inputs/LTOKR7/CLowerThreadObserver.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LTOKR7/CThreadBreakDetection.h"
#include "sensors_inputs/LTOKR7/LTOKR7Events.h"
#include "sensors_inputs/LTOKR7/LTOKR7TraceZone.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <array>
#include <utility>

namespace LTOKR7
{

// Static, so it outlives a single observer; the constructor therefore sets it back.
std::atomic<int32_t> CLowerThreadObserver::s_lastHookPosition{NO_HOOK_POSITION};

namespace
{

void failToken(const SYMI::CStepTokenPtr& token)
{
    if (token.get() != nullptr)
        token.get()->fail();
}

} // namespace

// Builds the chart but does not start it; initialize() does that. The detection is created first
// because the chart's actions use it.
CLowerThreadObserver::CLowerThreadObserver(OMThread* thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "lower thread observer without a thread");
    // The manager owns the observer and deletes it when the subsystem ends.
    setShouldDelete(false);
    // Forgets the position seen by an earlier observer, so that the first hook position reported
    // to this one counts as a change.
    s_lastHookPosition.store(NO_HOOK_POSITION);
    m_detection = std::make_unique<CThreadBreakDetection>(thread);
    buildStates();
    OMReactive::setThread(thread);
    TCSI_ASSERT_TEXT(IOPI::IIOPointMGR::getInstance() != nullptr,
                     "lower thread observer without an I/O point registry");
    using ParameterReceiver = PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver;
    // These are the two parameters that the parameter receiver switches on; a further case there
    // needs its subscription here.
    ParameterReceiver::subscribe(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true);
    ParameterReceiver::subscribe(PARI::TAV_THREADLESS_STITCHING, true);
}

CLowerThreadObserver::~CLowerThreadObserver()
{
    // deInitialize() only posts an event, so the owner must let the chart process it before
    // deleting the observer. An observer whose chart never started may be deleted at once.
    TCSI_ASSERT_TEXT(!isBehaviorStarted() || isIn(*m_deinitialized),
                     "lower thread observer destroyed before it was deinitialised");
    // Queued events and the timer go before the detection does, because the chart's actions call
    // into it.
    cancelEvents();
    if (isTimerRunning())
        stopTimer();
    m_detection.reset();
}

// Events without a transition in the current state or one of its parents change nothing. The code
// relies on this: drive messages matter only inside Activated, timer events only in Polling.
// Working holds the transition to Deinitialized, so the end can be reached from each mode, and
// Deinitialized has no way out.
void CLowerThreadObserver::buildStates()
{
    OMOrState& working = root().orState("Working");
    OMLeafState& locked = working.leaf("Locked");
    OMOrState& service = working.orState("Service");
    OMLeafState& idle = service.leaf("Idle");
    OMLeafState& polling = service.leaf("Polling");
    OMOrState& operational = working.orState("Operational");
    OMLeafState& deactivated = operational.leaf("Deactivated");
    OMOrState& activated = operational.orState("Activated");
    OMLeafState& motorStopped = activated.leaf("MotorStopped");
    OMLeafState& motorRunning = activated.leaf("MotorRunning");
    OMLeafState& deinitialized = root().leaf("Deinitialized");
    root().setDefault(working);
    working.setDefault(locked);
    service.setDefault(idle);
    operational.setDefault(deactivated);
    activated.setDefault(motorStopped);
    m_deinitialized = &deinitialized;

    working.on<evLTODeInit>(deinitialized,
                            [this](evLTODeInit& event) { m_detection->deInitialize(event.token); });

    // Locked is the default state, so the chart waits here after its start until a mode is chosen.
    locked.on<evLTOEnterOperational>(operational).on<evLTOEnterService>(service);

    service
        .onEntry([this] {
            // Makes the first poll after each entry publish the signals even if nothing changed: a
            // reading of 0 differs from -1 too.
            m_lastSignal = -1;
            // resolveRelations() must have found and opened the input before this state is
            // entered; here it is only activated, for as long as Service lasts.
            TCSI_ASSERT_TEXT(m_signalInput != nullptr && m_signalInput->activate(),
                             "\"diLtoAbSignal\" cannot be activated");
        })
        .onExit([this] {
            TCSI_ASSERT_TEXT(m_signalInput != nullptr && m_signalInput->deactivate(),
                             "\"diLtoAbSignal\" cannot be deactivated");
        })
        .on<evLTOEnterOperational>(operational)
        .on<evLTOEnterLocked>(locked);
    // Only Idle reacts to the start event. Each new entry into Service begins in Idle again, so
    // polling needs a start event that arrives after the entry.
    idle.on<evLTOStart>(polling);
    polling
        .onEntry([this] {
            // The rate is read on entry, so a changed rate takes effect the next time Polling is
            // entered.
            TCSI_ASSERT_TEXT(startPeriodicTimer(m_servicePollingRate),
                             "no timer for the lower-thread signal's polling");
        })
        .onExit([this] { stopTimer(); })
        .on<evLTOReceiveTimer>([this] { pollSignal(); });

    operational
        .onEntry([this] {
            // A monitor switched on during Locked or Service found no transition for its event, so
            // the parameter is looked up again here. The chart still enters Deactivated first and
            // moves on when the posted event is processed.
            if (isMonitorOn())
                post(new evLTOActivate(), evLTOActivate::eventName);
        })
        .on<evLTOEnterService>(service)
        .on<evLTOEnterLocked>(locked);
    // With monitoring off no thread break can be found, so conditions left unfulfilled earlier are
    // set back to fulfilled.
    deactivated.onEntry([this] { reportThreadInserted(); }).on<evLTOActivate>(activated);
    activated.on<evLTODeactivate>(deactivated);
    // The transition's action runs before MotorRunning is entered, so the stitches to ignore are
    // requested before the observing trigger is enabled.
    motorStopped.on<evLTOMainDriveStarted>(motorRunning,
                                           [this] { m_detection->requestIgnoreStitches(); });
    // The exit action also covers leaving through a parent state, such as a mode change or the
    // monitor being switched off while the motor runs, so the trigger does not stay enabled.
    motorRunning.onEntry([this] { m_detection->enableObservingTrigger(true); })
        .onExit([this] { m_detection->enableObservingTrigger(false); })
        .on<evLTOMainDriveStopped>(motorStopped);
}

void CLowerThreadObserver::post(OMEvent* event, const char* name)
{
    // A refused event would leave the chart out of step with the machine, so it is raised as a
    // failure instead of being dropped silently.
    const bool queued = OMReactive::send(event);
    if (!queued)
        TCSI_FAIL((std::string(name) + " refused by the lower-thread event queue").c_str());
}

void CLowerThreadObserver::report(CCVI::ECCVConditionItem item, bool fulFilled)
{
    m_conditions.send(item, fulFilled, false);
}

// Sets both items to fulfilled although their names read as opposites; the call withdraws
// complaints and says nothing about whether a thread is really there.
void CLowerThreadObserver::reportThreadInserted()
{
    report(CCVI::LowerThreadInserted, true);
    report(CCVI::LowerThreadNotInserted, true);
}

// The detection resolves its own relations first, whatever becomes of the signal input.
// m_signalInput is set only once the point has opened, so a false result leaves it null.
bool CLowerThreadObserver::resolveRelations()
{
    m_detection->resolveRelations();
    IOPI::IIOPoint* point = IOPI::IIOPointMGR::getInstance()->getIOPoint(SIGNAL_NAME);
    IOPI::IDigitalInput* input = IOPI::IDigitalInput::castFrom(point);
    std::string problem;
    if (input == nullptr)
        problem = point == nullptr ? "is missing" : "is not a digital input";
    else if (!input->open())
        problem = "does not open";
    if (problem.empty())
    {
        m_signalInput = input;
        return true;
    }
    trace(TCSI::eError, std::string(className) + ": \"" + SIGNAL_NAME + "\" " + problem);
    return false;
}

void CLowerThreadObserver::initialize(SYMI::CStepTokenPtr token)
{
    // Starting the chart enters Locked. If that fails the token is failed and the detection stays
    // uninitialised.
    if (!startBehavior())
    {
        failToken(token);
        return;
    }
    m_detection->initialize(token);
}

void CLowerThreadObserver::postCalibrate(SYMI::CStepTokenPtr /*token*/)
{
    // The count is set to the same value again each time this item is reported fulfilled; see the
    // receiver for condition state changes.
    CCVI::CMsgCCVConditionItemStateChanged::setViolationReportCount(CCVI::LowerThreadLevelOk, 1);
    const PARI::CParameterPtr detected =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LOWER_THREAD_BOBBIN_DETECTED);
    // A set lost with a damaged archive is said by the persistence manager; the machine still
    // starts, taking the bobbin as recognised (the set's default) until the next recognition,
    // rather than refusing to start a machine whose set could only be written again by running.
    bool recognised = true;
    if (PARI::CParameter::hasValue(detected, PARI::TEMP, true))
        recognised = detected->getValue(PARI::TEMP, true)->getBool();
    else
        trace(TCSI::eError, std::string(className) +
                                ": TAV_LOWER_THREAD_BOBBIN_DETECTED has no value (public set "
                                "\"LTO\"); the bobbin counts as recognised");
    report(CCVI::LowerBobbinRecognized, recognised);
}

void CLowerThreadObserver::start()
{
    // The detection is started directly, while the chart gets its start through the queue.
    m_detection->start();
    post(new evLTOStart(), evLTOStart::eventName);
}

void CLowerThreadObserver::enterLockedMode(SYMI::CStepTokenPtr token)
{
    post(new evLTOEnterLocked(token), evLTOEnterLocked::eventName);
}

void CLowerThreadObserver::enterServiceMode(SYMI::CStepTokenPtr token)
{
    post(new evLTOEnterService(token), evLTOEnterService::eventName);
}

// The sewing, embroidery and ZLT modes post the same event and differ only in the ignore count
// selected. The selection comes before the post, so it is in place when the chart reacts. A change
// between these modes while already in Operational has no transition: only the selection changes.
void CLowerThreadObserver::enterSewingMode(SYMI::CStepTokenPtr token)
{
    m_detection->selectSewingIgnoreStitches();
    post(new evLTOEnterOperational(token), evLTOEnterOperational::eventName);
}

void CLowerThreadObserver::enterEmbroideryMode(SYMI::CStepTokenPtr token)
{
    m_detection->selectEmbroideryIgnoreStitches();
    post(new evLTOEnterOperational(token), evLTOEnterOperational::eventName);
}

void CLowerThreadObserver::enterZltMode(SYMI::CStepTokenPtr token)
{
    m_detection->selectZltIgnoreStitches();
    post(new evLTOEnterOperational(token), evLTOEnterOperational::eventName);
}

void CLowerThreadObserver::deInitialize(SYMI::CStepTokenPtr token)
{
    post(new evLTODeInit(token), evLTODeInit::eventName);
}

// A parameter without a value counts as switched off; the check comes first because getValue() is
// called on the same pointer.
bool CLowerThreadObserver::isMonitorOn()
{
    const PARI::CParameterPtr monitor =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON);
    return PARI::CParameter::hasValue(monitor, PARI::TEMP, true) &&
           monitor->getValue(PARI::TEMP, true)->getBool();
}

void CLowerThreadObserver::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ServicePollingRate", m_servicePollingRate);
    SERI::CComplexAttribute detection("ThreadBreakDetection", *m_detection);
    context.serialize(detection);
}

void CLowerThreadObserver::pollSignal()
{
    int value = 0;
    // Only the first failure of a run is traced. m_lastSignal is kept, so a signal that reads the
    // same after the failure is not published again.
    if (m_signalInput == nullptr || !m_signalInput->read(value))
    {
        if (!m_signalFailing)
            trace(TCSI::eWarning, std::string(className) + ": \"" + SIGNAL_NAME +
                                      "\" cannot be read; the poll is skipped");
        m_signalFailing = true;
        return;
    }
    m_signalFailing = false;
    if (value == m_lastSignal)
        return;
    m_lastSignal = value;
    // Published as a set is: one message per parameter, in ascending id.
    std::array<std::pair<int, bool>, 3> bits{{{PARI::SRC_LOWER_THREAD_SIGNAL_A, (value & 1) != 0},
                                              {PARI::SRC_LOWER_THREAD_SIGNAL_B, (value & 2) != 0},
                                              {PARI::SRC_LOWER_THREAD_SIGNAL_C, (value & 4) != 0}}};
    // Sorting the pairs orders them by id, so the code does not depend on how the three ids are
    // numbered. A value of 5 sends A true, B false, C true; a change from 5 to 4 sends all three
    // again, not just A.
    std::sort(bits.begin(), bits.end());
    for (const auto& [id, on] : bits)
        m_signalSender.send(PARI::CParameterPtr(new PARI::CParameter(
            id, new PARI::CVariant(on), new PARI::CVariant(false), new PARI::CVariant(true))));
}

void CLowerThreadObserver::receive(const UMSI::CMsgUMSDriveState& message)
{
    // Every state other than 0 counts as running. A repeated message is harmless, since
    // MotorRunning has no transition for another start event.
    if (message.getState() != 0)
        post(new evLTOMainDriveStarted(), evLTOMainDriveStarted::eventName);
    else
        post(new evLTOMainDriveStopped(), evLTOMainDriveStopped::eventName);
}

void CLowerThreadObserver::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // Messages without a value are dropped here, which lets the cases below read the value
    // directly.
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return;
    switch (parameter->getId())
    {
    case PARI::TAV_LOWER_THREAD_MONITOR_IS_ON:
        if (parameter->getValue(PARI::TEMP, true)->getBool())
            post(new evLTOActivate(), evLTOActivate::eventName);
        else
            post(new evLTODeactivate(), evLTODeactivate::eventName);
        break;
    case PARI::TAV_THREADLESS_STITCHING:
        reportThreadInserted();
        break;
    default:
        break;
    }
}

void CLowerThreadObserver::receive(const MSGI::CMsgTimer& /*message*/)
{
    // Passed on as an event so that the poll runs as a step of the chart; one still queued when
    // Polling is left is ignored.
    post(new evLTOReceiveTimer(), evLTOReceiveTimer::eventName);
}

void CLowerThreadObserver::receive(const IOPI::CMsgIOPBobbinRecognition& message)
{
    const PARI::CParameterPtr detected =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LOWER_THREAD_BOBBIN_DETECTED);
    if (!PARI::CParameter::hasValue(detected, PARI::TEMP, true))
        return;
    const bool recognised = message.getBobbinRecognised();
    report(CCVI::LowerBobbinRecognized, recognised);
    const PARI::CParameterPtr threadless =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_THREADLESS_STITCHING);
    const bool threadlessStitching = PARI::CParameter::hasValue(threadless, PARI::TEMP, true) &&
                                     threadless->getValue(PARI::TEMP, true)->getBool();
    // Without a recognised bobbin the condition is unfulfilled in either case, but threadless
    // stitching suppresses the violation. If the threadless parameter has no value, the violation
    // is sent.
    if (!recognised && !threadlessStitching)
        m_violations.send(CCVI::LowerBobbinRecognized);
    // Publishes the result under the parameter that postCalibrate() reads to report the bobbin at
    // start-up.
    static_cast<void>(
        m_bobbinDetectedSender.sendBool(PARI::TAV_LOWER_THREAD_BOBBIN_DETECTED, recognised));
}

void CLowerThreadObserver::receive(const CCVI::CMsgCCVConditionItemStateChanged& message)
{
    if (message.getConditionItem() == CCVI::LowerThreadLevelOk && message.getFulFilled())
        CCVI::CMsgCCVConditionItemStateChanged::setViolationReportCount(CCVI::LowerThreadLevelOk,
                                                                        1);
}

void CLowerThreadObserver::receive(const HSCI::CMsgHSCHookPosition& message)
{
    const int32_t position = message.getPosition();
    // The exchange stores the new position and returns the old one in a single step. After
    // positions 10, 10, 20 only the first 10 and the 20 request a reset, so repeated reports do
    // not discard what the detection has gathered.
    if (s_lastHookPosition.exchange(position) != position)
        m_detection->requestReset();
}

void CLowerThreadObserver::receive(const CCVI::CMsgCCVConditionItemUserCancelled& message)
{
    // A user's cancel sets only the cancelled item back to fulfilled, unlike
    // reportThreadInserted(), which sets both.
    switch (message.getConditionItem())
    {
    case CCVI::LowerThreadInserted:
        report(CCVI::LowerThreadInserted, true);
        break;
    case CCVI::LowerThreadNotInserted:
        report(CCVI::LowerThreadNotInserted, true);
        break;
    default:
        break;
    }
}

} // namespace LTOKR7
