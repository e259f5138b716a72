/*
 * Reports from the position point may arrive on a foreign thread, so they are packed into
 * evUMSEncoder events and handled in takeEvent, which calls the window encoder manager's
 * synchronize or throwSyncError. A timer poll of the sync input is the second way to synchronize,
 * and the first event stops it. The shaft position publication at the end of the code runs on its
 * own periodic timer, started and stopped by drive state messages, and remembers the last values
 * so that a standing shaft sends nothing new.
 */
#include "main_shaft/UMS/CSyncObservers.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "main_shaft/UMS/evUMSEncoder.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"

namespace UMS
{

namespace
{
// The named digital input, opened and activated, or null when the machine has none.
IOPI::IDigitalInput* bindSyncInput(const char* name)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    IOPI::IDigitalInput* input =
        points != nullptr ? IOPI::IDigitalInput::castFrom(points->getIOPoint(name)) : nullptr;
    if (input != nullptr)
    {
        input->open();
        input->activate();
    }
    return input;
}
} // namespace

CSyncObserver::CSyncObserver(CWindowEncoderManager* manager, bool lost)
    : OMReactive(manager->getThread()), m_manager(manager), m_lost(lost)
{
    // The window encoder manager holds the observer in a unique_ptr, so the framework must not
    // delete it as well.
    setShouldDelete(false);
    startBehavior();
    // The sync-lost observer names "diSyncBad" but the machine reports the loss by event only.
    if (!m_lost)
    {
        m_input = bindSyncInput(kSyncInputName);
        if (m_input != nullptr && !startPeriodicTimer(kPollMs))
        {
            trace(TCSI::eError, "no timer to poll \"diSyncState\": synchronisation by event only");
        }
    }
}

CSyncObserver::~CSyncObserver()
{
    if (isTimerRunning())
    {
        stopTimer();
    }
}

void CSyncObserver::onInterruptData(int32_t position, int level)
{
    // The event's index carries the position here, and the stamp is 0 because takeEvent reads just
    // the index and the direction.
    auto* event = new evUMSEncoder(position, level > 0, 0);
    if (event == nullptr || !send(event))
    {
        trace(TCSI::eError, std::string(m_lost ? "sync-lost" : "sync") + " report lost: pool " +
                                CEncoderEventPool::instance().getName() + " exhausted");
    }
}

void CSyncObserver::onInterrupt()
{
    long position = 0;
    m_manager->getPosition(position);
    onInterruptData(static_cast<int32_t>(position), m_manager->readDirectionInput() > 0 ? 1 : 0);
}

void CSyncObserver::receive(const MSGI::CMsgTimer&)
{
    int value = 0;
    // A failed read or a value other than 1 leaves the timer running, so the next poll tries
    // again.
    if (m_lost || m_synchronized || m_input == nullptr || !m_input->read(value) || value != 1)
    {
        return;
    }
    long position = 0;
    if (!m_manager->getPosition(position))
    {
        return; // asked again at the next poll
    }
    m_manager->synchronize(static_cast<unsigned long>(position), m_manager->getDirection() != 0);
    stopTimer();
}

bool CSyncObserver::takeEvent(OMEvent& event)
{
    if (event.getId() != evUMSEncoder::Id)
    {
        return false;
    }
    const auto& encoder = static_cast<const evUMSEncoder&>(event);
    // Both kinds of observer queue the same event type, so m_lost alone decides whether it means a
    // loss or a synchronization.
    if (m_lost)
    {
        m_manager->throwSyncError();
        return true;
    }
    m_synchronized = true;
    m_manager->synchronize(static_cast<unsigned long>(encoder.getIndex()), encoder.getForward());
    if (isTimerRunning())
    {
        stopTimer();
    }
    return true;
}

CPropagatePosParam::CPropagatePosParam(CWindowEncoderManager* manager)
    : m_manager(manager), m_observable("Position (deg)", traceZone, 0.0F)
{
    m_input = bindSyncInput("eDI_AbsoluteMachinePosition");
    // With m_firstRun still set, propagate sends even values equal to the initial members, such as
    // a shaft standing at position 0. The flag must fall before the timer starts, or each tick
    // would send everything again.
    propagate();
    m_firstRun = false;
    onDriveState(UMSI::CMsgUMSDriveState::getLastState());
}

CPropagatePosParam::~CPropagatePosParam()
{
    if (isTimerRunning())
    {
        stopTimer();
    }
}

void CPropagatePosParam::propagate()
{
    long p = 0;
    if (m_manager->getPosition(p) &&
        (m_firstRun || static_cast<unsigned long>(p) != m_lastPosition))
    {
        // Both operands become float before the division, as an integer division would give 0 for
        // positions below the encoder size. Position 64 of 256 gives 0.25 * 360 = 90 degrees.
        m_angle = static_cast<float>(p) / static_cast<float>(m_manager->getEncoderSize()) * 360.0F;
        m_observable.setValue(m_angle);
        send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SRC_PPRINT_POSITION, new PARI::CVariant(m_angle))));
        m_lastPosition = static_cast<unsigned long>(p);
    }
    int v = 0;
    if (m_input == nullptr || !m_input->read(v))
    {
        return;
    }
    // The two lowest bits count: an input of 6 becomes 2, so a is false and b is true; 7 becomes 3
    // and sets both.
    v %= 4;
    const bool a = v == 1 || v == 3;
    const bool b = v == 2 || v == 3;
    const auto publishBit = [this](int id, bool value) {
        send(PARI::CParameterPtr(new PARI::CParameter(
            id, new PARI::CVariant(value), new PARI::CVariant(false), new PARI::CVariant(true))));
    };
    if (m_firstRun || a != m_lastA)
    {
        publishBit(PARI::SRC_PPRINT_1, a);
        m_lastA = a;
    }
    if (m_firstRun || b != m_lastB)
    {
        publishBit(PARI::SRC_PPRINT_2, b);
        m_lastB = b;
    }
}

void CPropagatePosParam::receive(const MSGI::CMsgTimer&)
{
    propagate();
}

void CPropagatePosParam::receive(const UMSI::CMsgUMSDriveState& message)
{
    onDriveState(message.getState());
}

void CPropagatePosParam::onDriveState(int32_t state)
{
    if (state == 1)
    {
        if (isTimerRunning())
        {
            stopTimer();
        }
        return;
    }
    // Drive states other than 1 may follow one another; a timer that already runs is kept and not
    // started twice.
    if (!isTimerRunning() && !startPeriodicTimer(kPeriodMs))
    {
        trace(TCSI::eError, "no timer for the shaft position publication");
    }
}

} // namespace UMS
