/*
 * Decides whether the main shaft has stopped moving by comparing position samples, and shakes it
 * free through a statechart. Window and timer messages arrive in the receive methods, which turn
 * them into events; the handlers set up in buildStates do the work. One timer is both the sampling
 * clock in Idle and the time limit in Hammer, so each of these states starts it on entry and stops
 * it on exit. initialize must run after the configuration is loaded and before startObserve: it
 * clears m_inUse when something is missing, and startObserve and stopObserve then do nothing.
 */
#include "main_shaft/UMS/CHammerObserver.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IMachinePosition.h"
#include "machine_control/CCVI/ECCVConditionItem.h"
#include "main_shaft/UMS/CPulseByBrake.h"
#include "main_shaft/UMS/CPulseByFpga.h"
#include "serialisation/EXMI/CTAV_MainDriveBlocked.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/Declare.h"

namespace UMS
{

void raiseMainDriveBlocked(const char* text)
{
    EXMI::IExmMGR* manager = EXMI::IExmMGR::getInstance();
    if (manager == nullptr)
    {
        traceDrive(TCSI::eError, std::string("main drive blocked: ") + text);
        return;
    }
    auto* exception = new EXMI::CTAV_MainDriveBlocked(text);
    // Holds a reference of our own across throwException, so the exception stays valid until the
    // release below.
    exception->addRef();
    manager->throwException(exception);
    exception->release();
}

void CDrive::CHammerObserver::IPulser::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "IntervalMs", m_intervalMs);
    SERI::declare(context, "WeightMs", m_weightMs);
}

CDrive::CHammerObserver::CHammerObserver(OMThread* thread) : OMReactive(thread)
{
    setShouldDelete(false);
    buildStates();
}

CDrive::CHammerObserver::~CHammerObserver()
{
    // Silences the timer, the pulser and the window first and cancels events last, so that none of
    // these sources can add an event after the clean-up.
    stopTimer();
    if (m_pulser)
        m_pulser->stopPulse();
    unregisterWindow(WINDOW_NAME);
    cancelEvents();
}

void CDrive::CHammerObserver::buildStates()
{
    OMLeafState& deactivated = root().leaf("deactivated");
    OMOrState& observe = root().orState("observe");
    OMLeafState& idle = observe.leaf("Idle");
    OMLeafState& hammer = observe.leaf("Hammer");
    OMLeafState& hammerTimeOut = observe.leaf("HammerTimeOut");

    deactivated.on<toStartObserve_CHammerObserver_Event>(observe);

    observe
        .onEntry([this] {
            registerWindow(WINDOW_NAME);
            bool ok = false;
            // Takes the baseline for the first sample in Idle. If the read fails, the previous
            // baseline stays.
            const long position = readPosition(ok);
            if (ok)
                m_lastPosition = position;
        })
        .onExit([this] {
            unregisterWindow(WINDOW_NAME);
            // Forgets the window state, so a later observation needs a fresh window message before
            // it can find the shaft blocked.
            m_inWindow = false;
        })
        .on<toStopObserve_CHammerObserver_Event>(deactivated)
        .on<toStartObserve_CHammerObserver_Event>([] {});

    idle.onEntry([this] { startTimer(m_timeoutMs); })
        .onExit([this] { stopTimer(); })
        .on<toTimer_CHammerObserver_Event>([this, &hammer] {
            // With a baseline of 70, a tick that reads 70 inside the window starts hammering; a
            // tick that reads 71 makes 71 the new baseline and Idle goes on sampling.
            if (isBlocked())
                transitionTo(hammer);
        });

    hammer
        .onEntry([this] {
            // No null check is needed: initialize starts the statechart only when a pulser exists
            // and has initialised.
            m_pulser->startPulse();
            startTimer(m_timeoutHammerMs);
        })
        .onExit([this] {
            m_pulser->stopPulse();
            stopTimer();
        })
        .on<toTimer_CHammerObserver_Event>(hammerTimeOut)
        .on<toWindowLeave_CHammerObserver_Event>(idle);

    hammerTimeOut
        .onEntry([this] {
            // Hammer's exit has already stopped the pulser and the timer, so no tick repeats this
            // report while the shaft stays here.
            raiseMainDriveBlocked(BLOCKED_TEXT);
            CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
                CCVI::MainDriveUnblocked, false, true);
        })
        .on<toWindowLeave_CHammerObserver_Event>(idle);
}

void CDrive::CHammerObserver::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "InUse", m_inUse);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "TimeoutHammerMs", m_timeoutHammerMs);
    // Passes this object as the factory, so that create can build the pulser by its configured
    // class name.
    SERI::declare(context, "Pulser", m_pulser, this);
}

SERI::IComplexType* CDrive::CHammerObserver::create(const std::string& className)
{
    if (className == CPulseByFpga::CLASS_NAME)
        return new CPulseByFpga();
    if (className == CPulseByBrake::CLASS_NAME)
        return new CPulseByBrake();
    traceDrive(TCSI::eError, std::string(CLASS_NAME) + ": pulser of type \"" + className +
                                 "\" is unknown; the hammer mode has no pulser");
    return nullptr;
}

void CDrive::CHammerObserver::initialize()
{
    if (!m_inUse)
        return;
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    m_position = points != nullptr
                     ? IOPI::IMachinePosition::castFrom(points->getIOPoint("IO_MachinePosition"))
                     : nullptr;
    if (m_position == nullptr)
    {
        traceDrive(TCSI::eError,
                   "UMS_CHammerObserver: \"IO_MachinePosition\" is missing; hammer mode off");
        m_inUse = false;
    }
    else if (!m_pulser)
    {
        traceDrive(TCSI::eError, "UMS_CHammerObserver: no pulser is configured; hammer mode off");
        m_inUse = false;
    }
    else
    {
        m_position->open();
        m_position->activate();
        // From here on m_inUse means "configured and working", no longer just "configured".
        m_inUse = m_pulser->initialize();
        if (!m_inUse)
            traceDrive(TCSI::eError, std::string("UMS_CHammerObserver: the pulser ") +
                                         m_pulser->getName() +
                                         " could not be initialised; hammer mode off");
    }
    if (m_inUse)
        startBehavior();
}

void CDrive::CHammerObserver::startObserve()
{
    if (m_inUse)
        triggerEvent(new toStartObserve_CHammerObserver_Event);
}

void CDrive::CHammerObserver::stopObserve()
{
    if (m_inUse)
        triggerEvent(new toStopObserve_CHammerObserver_Event);
}

long CDrive::CHammerObserver::readPosition(bool& ok)
{
    // The position point delivers an int. When the read fails, ok is false and the returned value
    // must not be used.
    int position = 0;
    ok = m_position != nullptr && m_position->getPosition(position);
    return position;
}

// Each call with a readable position also moves the baseline, so the result means "not moved since
// the previous call". An extra call between two ticks would shorten the compared interval.
bool CDrive::CHammerObserver::isBlocked()
{
    bool ok = false;
    const long position = readPosition(ok);
    const bool blocked = ok && m_inWindow && position == m_lastPosition;
    if (ok)
        m_lastPosition = position;
    return blocked;
}

void CDrive::CHammerObserver::startTimer(uint32_t ms)
{
    if (!startPeriodicTimer(ms))
        traceDrive(TCSI::eError, "UMS_CHammerObserver: the timer could not be started");
}

void CDrive::CHammerObserver::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Stored before the event is triggered, so handlers already see the new state. Entering
    // triggers no event; the next sample in Idle picks it up.
    m_inWindow = message.getInWindow();
    if (!m_inWindow)
        triggerEvent(new toWindowLeave_CHammerObserver_Event);
}

void CDrive::CHammerObserver::receive(const MSGI::CMsgTimer&)
{
    triggerEvent(new toTimer_CHammerObserver_Event);
}

} // namespace UMS
