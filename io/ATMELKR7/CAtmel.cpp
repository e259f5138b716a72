// The link's chart, the decoding of the status block and the fill-level estimate; see the
// header for the diagram.
#include "io/ATMELKR7/CAtmel.h"

#include "io/ATMELKR7/ATMELKR7Events.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IIicDevice.h"
#include "io/PDU/PDUTraceZone.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/SERI/CSimpleMap.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cmath>
#include <string>

namespace ATMELKR7
{

// The chart is wired before the I/O points are looked up, and nothing runs in it until
// startBehavior is called. The handlers capture this and references to states that the chart
// itself holds.
CAtmel::CAtmel(OMThread* thread) : OMReactive(thread)
{
    OMLeafState& idle = root().leaf("Idle");
    OMOrState& polling = root().orState("Polling");
    OMLeafState& waitTimer = polling.leaf("WaitTimer");
    OMLeafState& waitData = polling.leaf("WaitData");
    OMLeafState& waitDataReceive = root().leaf("WaitDataReceive");
    OMOrState& hookIsTurningOut = root().orState("HookIsTurningOut");
    OMLeafState& checkHookPosition = hookIsTurningOut.leaf("CheckHookPosition");
    OMLeafState& hookIsTurnedOut = hookIsTurningOut.leaf("HookIsTurnedOut");

    idle.on<evATMELStartPolling>(polling);

    // The timer belongs to the composite state, so it keeps ticking while the chart moves between
    // WaitTimer and WaitData.
    polling
        .onEntry([this] {
            TCSI_ASSERT_TEXT(startPeriodicTimer(m_pollingMs), "no timer for the link's polling");
        })
        .onExit([this] { stopTimer(); })
        .on<evATMELStopPolling>(idle);
    waitTimer.on<evATMELTimerReceived>(waitData).on<evATMELHookTurnedOut>(hookIsTurningOut);
    waitData.onEntry([this] { readBlock(); })
        .on<evATMELDataReceived>([this, &waitTimer, &idle] {
            // Idle reacts to evATMELStartPolling alone, so a block without a controller ends the
            // polling until that event is posted again.
            if (decode())
                transitionTo(waitTimer);
            else
                transitionTo(idle);
        })
        // No block a whole period after the read: it failed or was lost, so ask again.
        .on<evATMELTimerReceived>([this] { readBlock(); })
        .on<evATMELHookTurnedOut>(waitDataReceive);

    // The read begun in WaitData is still under way here. Its completion has to be used up first,
    // because inside HookIsTurningOut the same event means that the hook is back in.
    waitDataReceive.on<evATMELDataReceived>(hookIsTurningOut);

    // The data event is handled on the composite state and the only read started inside it follows
    // evATMELHookTurnedIn. The empty handler absorbs a repeated turned-out event, so neither the
    // hook check nor the command starts over.
    hookIsTurningOut.onExit([this] { stopTimer(); })
        .on<evATMELDataReceived>(polling, [this] { hookTurnedIn(); })
        .on<evATMELHookTurnedOut>([] {});
    checkHookPosition
        .onEntry([this] {
            TCSI_ASSERT_TEXT(startPeriodicTimer(HOOK_CHECK_MS), "no timer for the hook check");
        })
        .on<evATMELTimerReceived>([this, &hookIsTurnedOut] {
            // A missing input, a failed read or another position changes nothing, and the next 250
            // ms tick checks again.
            int position = 0;
            if (m_hookPosition != nullptr && m_hookPosition->read(position) &&
                position == HOOK_TURNED_OUT)
                transitionTo(hookIsTurnedOut);
        });
    // Turning the hook in only starts a read. The state is left when the block arrives, so
    // hookTurnedIn sees fresh bytes.
    hookIsTurnedOut.onEntry([this] { hookTurnedOut(); }).on<evATMELHookTurnedIn>([this] {
        readBlock();
    });

    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(registry != nullptr, "no I/O point registry");
    m_counterInput = std::make_unique<CMyDigitalInput>("diLtoAbCounter");
    registry->registerIOPoint(m_counterInput->getName().c_str(), m_counterInput.get());
    m_signalInput = std::make_unique<CMyDigitalInput>("diLtoAbSignal");
    registry->registerIOPoint(m_signalInput->getName().c_str(), m_signalInput.get());
    // This lookup happens once, so the controller must be registered before the link is
    // constructed. Otherwise the pointer stays null, hasController is false and readBlock does
    // nothing.
    m_controller = IOPI::IIicDevice::castFrom(registry->getIOPoint("LowerThreadObserver"));
}

CAtmel::~CAtmel()
{
    // Others find the inputs by name: they leave the registry before they go.
    if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
    {
        registry->unregisterIOPoint(m_counterInput->getName().c_str());
        registry->unregisterIOPoint(m_signalInput->getName().c_str());
    }
    cancelEvents();
}

// Without the hook position input the chart cannot reach HookIsTurnedOut, since the position check
// needs a successful read.
void CAtmel::resolveRelations()
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    if (registry == nullptr)
        return;
    m_hookPosition = IOPI::IDigitalInput::castFrom(registry->getIOPoint("diHookPosition"));
    if (m_hookPosition != nullptr)
    {
        (void)m_hookPosition->open();
        (void)m_hookPosition->activate();
    }
}

void CAtmel::stopPolling(SYMI::CStepTokenPtr token)
{
    (void)token;
    post(new evATMELStopPolling());
}

void CAtmel::post(OMEvent* event)
{
    TCSI_ASSERT_TEXT(send(event), "the link cannot queue its event");
}

void CAtmel::serializeAttributes(SERI::ISerContext& context)
{
    SERI::CSimpleMap<PDU::CSmartMap<uint32_t, float>> factors("Factors", m_factors);
    context.serialize(factors);
}

void CAtmel::read(SERI::IInputStreamer& streamer)
{
    SERI::IComplexType::read(streamer);
    if (streamer.isOk() && m_factors.size() > PDU::CSmartMap<uint32_t, float>::MAX_ENTRIES)
    {
        PDU::reportTableError(
            className, m_objectId,
            "Factors holds " + std::to_string(m_factors.size()) + " entries, at most " +
                std::to_string(PDU::CSmartMap<uint32_t, float>::MAX_ENTRIES) + " can be addressed");
        // A refused map is emptied before the stream is marked bad, so no part of it stays in use.
        m_factors.clear();
        streamer.setState(SERI::IStreamer::eBadFormat);
    }
}

void CAtmel::onStreamError(int code)
{
    // The next timer tick in WaitData asks again.
    (void)code;
}

// The bytes are not looked at here. They are decoded when the chart handles the event, on the
// link's own thread.
void CAtmel::onStreamRead()
{
    post(new evATMELDataReceived());
}

// The 100 ms polling and the 250 ms hook check share this event, and the current state decides
// what a tick means.
void CAtmel::receive(const MSGI::CMsgTimer& message)
{
    (void)message;
    post(new evATMELTimerReceived());
}

void CAtmel::readBlock()
{
    // The controller fills m_receive directly and may finish after this call returns, so the
    // buffer has to be a member.
    if (m_controller != nullptr)
        m_controller->read(0, reinterpret_cast<char*>(m_receive.data()), BLOCK_SIZE, this);
}

uint32_t CAtmel::slot(uint32_t i) const
{
    // Slots count from 1 and are two bytes each, low byte first. With the base 7, slot 1 is bytes
    // 8 and 9 and slot 4 is bytes 14 and 15; bytes 0x34, 0x12 give 0x1234. Slot 5 would end at
    // byte 17, the last of the block.
    const uint32_t low = 2 * i + m_cSignalBase - 1;
    return static_cast<uint32_t>(m_receive[low]) | (static_cast<uint32_t>(m_receive[low + 1]) << 8);
}

bool CAtmel::decode()
{
    // This test precedes every use of the block, so the two inputs keep their last values when no
    // controller answered.
    if (noController())
        return false;
    m_signalInput->setValue(m_receive[1] & 0x0F);
    // The counter is bytes 4 to 7, lowest first. A count of 20000 gives (20000 - 10000) / 112 = 89
    // whole rotations.
    m_lastCounter =
        static_cast<uint32_t>(m_receive[4]) | (static_cast<uint32_t>(m_receive[5]) << 8) |
        (static_cast<uint32_t>(m_receive[6]) << 16) | (static_cast<uint32_t>(m_receive[7]) << 24);
    m_counterInput->setValue(static_cast<int32_t>(m_lastCounter));
    // A counter below the offset is a bobbin that has not begun: no rotations (not a wrap to
    // some 38 million, which would pass every threshold at once).
    const uint32_t rotations =
        m_lastCounter < COUNTER_OFFSET ? 0 : (m_lastCounter - COUNTER_OFFSET) / m_counterDivisor;
    // The check comes before the c-signals are handled, so thresholds computed from this block are
    // first compared with the next one.
    levelCheck(rotations);
    if (monitorIsOn())
    {
        // A count of 0 means that no c-signal has been seen on this bobbin. From 4 on the slots
        // are no longer read, until hookTurnedOut resets the count.
        if (m_cSignalCount == 0)
            firstScan();
        else if (m_cSignalCount < 4)
            nextCSignal();
    }
    return true;
}

// At most one threshold is used up per block. If the rotations jump past two of them, the second
// level follows with the next block.
void CAtmel::levelCheck(uint32_t rotations)
{
    if (m_thresholds.empty() || rotations < static_cast<uint32_t>(m_thresholds.front().second))
        return;
    publishLevel(m_thresholds.front().first);
    m_thresholds.erase(m_thresholds.begin());
}

// Catches up with signals that arrived before the first look. With slots 1 and 2 filled and slot 3
// empty, the count becomes 2, level 20 is published once and 18 is left for the next signal.
void CAtmel::firstScan()
{
    bool seen = false;
    for (uint32_t i = 1; i <= 4; ++i)
    {
        const uint32_t value = slot(i);
        if (value != 0)
        {
            seen = true;
            m_cSignalCount = i;
            m_currentLevel = 20;
            m_cSignals.push_front(value);
        }
        else if (seen)
        {
            publishLevel(m_currentLevel);
            m_currentLevel -= 2;
            return;
        }
    }
}

void CAtmel::nextCSignal()
{
    const uint32_t value = slot(m_cSignalCount + 1);
    if (value == 0)
        return;
    // m_currentLevel holds the level to publish next, so it is lowered only after publishing.
    // After a first scan that found one signal, slots 2, 3 and 4 publish 18, 16 and 14.
    ++m_cSignalCount;
    m_cSignals.push_front(value);
    publishLevel(m_currentLevel);
    // New signals go to the front, so index 3 is the oldest. The thresholds need all four.
    if (m_cSignals.size() == 4)
        m_thresholds =
            computeThresholds({m_cSignals[3], m_cSignals[2], m_cSignals[1], m_cSignals[0]});
    m_currentLevel -= 2;
}

// Extrapolates from the distance between the oldest and newest signal. For 100 and 160, d is 60
// and f is 1.5, so the span is 270 minus 15 per level unit: levels 12, 10, 8, 6, 4, 2 get 190,
// 220, 250, 280, 310, 340. The newest must not be below the oldest, as the difference is unsigned.
CAtmel::CThresholds CAtmel::computeThresholds(const std::array<uint32_t, 4>& oldestFirst)
{
    const uint32_t oldest = oldestFirst[0];
    const uint32_t d = oldestFirst[3] - oldest;
    const double f = d < 50 ? 1.1 : 1.5;
    const double dd = static_cast<double>(d);
    CThresholds thresholds;
    // Falling levels give rising thresholds, the order in which levelCheck takes them from the
    // front.
    for (int32_t level : {12, 10, 8, 6, 4, 2})
    {
        const double span = (dd + f * 2.3333333333333335 * dd) - (level * f * dd / 6.0);
        thresholds.emplace_back(
            level, static_cast<int32_t>(oldest + static_cast<int64_t>(std::trunc(span))));
    }
    return thresholds;
}

void CAtmel::publishLevel(int32_t level)
{
    m_parameterSender.send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, new PARI::CVariant(level))));
}

bool CAtmel::monitorIsOn() const
{
    const PARI::CParameterPtr monitor =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON);
    // A monitor parameter without a TEMP value counts as off, and getValue is reached only once a
    // value is known to exist.
    if (!PARI::CParameter::hasValue(monitor, PARI::TEMP, true))
        return false;
    return monitor->getValue(PARI::TEMP, true)->getBool();
}

void CAtmel::hookTurnedOut()
{
    // The position has been found, so the 250 ms check ends here and not only on leaving the
    // composite state.
    stopTimer();
    m_transmit |= 0x01;
    // The old bobbin's estimate is dropped, so the next one begins with firstScan again.
    m_cSignals.clear();
    m_thresholds.clear();
    m_cSignalCount = 0;
    m_currentLevel = 0;
    m_conditionSender.send(CCVI::LowerThreadLevelOk, true, false);
    // The byte is sent from a member, so its address stays valid if the write finishes later.
    if (m_controller != nullptr)
        m_controller->write(0, reinterpret_cast<const char*>(&m_transmit), 1, this);
}

void CAtmel::hookTurnedIn()
{
    // Without a controller nothing is reported. The chart still enters Polling, where the next
    // decode leads to Idle.
    if (noController())
        return;
    m_bobbinSender.send((m_receive[2] & 0x10) != 0);
    publishLevel(100);
}

} // namespace ATMELKR7
