/*
 * Turns a four-valued hook sensor and the main shaft's position into a swivel angle. Switch
 * requests and the sampling timer raise events in the statechart, whose guards read the sensor
 * and, on a match, store the absolute shaft position as reference before the state changes. A
 * report request computes the angle from the state code and the distance to that reference,
 * without moving the chart. Window messages keep the revolution count, so the distance stays
 * continuous when the shaft position wraps. resolveRelations has to come before initialize,
 * because the guards and angles read the points it finds.
 */
#include "actuators/HSCKR7/CHookPosition.h"

#include "actuators/HSCKR7/HSCKR7TraceZone.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IMachinePosition.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <limits>

namespace HSCKR7
{

namespace
{
// Shaft units to degrees, truncated toward zero.
int64_t degrees(int64_t units)
{
    // Multiplying first keeps the half degrees until the division: 53 units are 132.5 degrees and
    // give 132.
    return units * 360 / CHookPosition::UNITS_PER_REVOLUTION;
}

int64_t limited(int64_t value, int64_t low, int64_t high)
{
    return std::clamp(value, low, high);
}
} // namespace

CHookPosition::CHookPosition(OMThread* thread)
    : OMReactive(thread), m_thread(thread), m_position("Position (deg)", traceZone, 0)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "hook position observer without a thread");
    // The manager owns the statechart and deletes it when it shuts down.
    setShouldDelete(false);
    // The three events are members raised again and again, so the framework must not delete them
    // once consumed.
    for (OMEvent* event : {static_cast<OMEvent*>(&m_toDisable), static_cast<OMEvent*>(&m_toEnable),
                           static_cast<OMEvent*>(&m_toTimer)})
        event->setDeleteAfterConsume(false);
    buildStates();
}

CHookPosition::~CHookPosition()
{
    cancelEvents();
    stopTimer();
}

void CHookPosition::buildStates()
{
    OMLeafState& disable = root().leaf("Disable");
    OMOrState& enable = root().orState("Enable");
    OMLeafState& under0 = enable.leaf("under0");
    OMLeafState& pos02 = enable.leaf("Pos02");
    OMOrState& pos0 = enable.orState("Pos0");
    OMLeafState& pos20 = pos0.leaf("Pos20");
    OMLeafState& pos10 = pos0.leaf("Pos10");
    OMOrState& pos1 = enable.orState("Pos1");
    OMLeafState& pos01 = pos1.leaf("Pos01");
    OMLeafState& pos31 = pos1.leaf("Pos31");
    OMLeafState& pos13 = enable.leaf("Pos13");
    OMLeafState& over180 = enable.leaf("over180");
    root().setDefault(disable);
    enable.setDefault(pos13);
    // Pos1 as a whole is entered only on switching on with input 1, when the direction is unknown;
    // the angle then starts from the sector's upper end, 175 degrees.
    pos1.setDefault(pos31);

    // The guarded transitions of one state and event: the first guard that matches is taken.
    using CGuarded = std::initializer_list<std::pair<int32_t, OMState*>>;
    const auto guarded = [this](OMState& state, uint16_t eventId, CGuarded branches) {
        // The handler needs its own copy: the array behind an initializer_list does not outlive
        // the call.
        std::vector<std::pair<int32_t, OMState*>> list(branches);
        state.on(eventId, [this, list](OMEvent&) {
            for (const auto& [code, target] : list)
            {
                if (hookInputIs(code))
                {
                    transitionTo(*target);
                    return true;
                }
            }
            // No guard matched, so state and reference both stay and the angle goes on following
            // the shaft.
            return false;
        });
    };
    const auto code = [this](OMState& state, EStateCode value) {
        state.onEntry([this, value] { m_stateCode = value; });
    };

    code(disable, eDisable);
    guarded(disable, toEnable::Id, {{3, &pos13}, {1, &pos1}, {0, &pos0}, {2, &pos02}});

    enable
        .onEntry([this] {
            if (!startPeriodicTimer(TIMER_PERIOD_MS))
                trace(TCSI::eError, "no message timer for the hook sampling");
            registerWindow(UP_WINDOW, 0);
            registerWindow(DOWN_WINDOW, 0);
        })
        .onExit([this] {
            stopTimer();
            unregisterWindow(UP_WINDOW);
            unregisterWindow(DOWN_WINDOW);
            // The guard that leads back into Enable takes its reference before the entry action
            // runs, so the count must already be 0 here; the cleared window count makes the next
            // switch-on skip its first notifications again.
            m_revolutionCount = 0;
            m_windowCount = 0;
        })
        .on<toDisable>(disable);

    code(under0, eUnder0);
    guarded(under0, toTimer::Id, {{2, &pos02}});
    code(pos02, ePos02);
    // A sensor code is read relative to the state: input 1 means below 0 degrees from Pos02, but
    // the 1 sector from Pos0. Likewise input 2 means over 180 from Pos13.
    guarded(pos02, toTimer::Id, {{0, &pos0}, {1, &under0}});
    guarded(pos0, toTimer::Id, {{1, &pos01}, {2, &pos02}});
    code(pos20, ePos20);
    code(pos10, ePos10);
    guarded(pos1, toTimer::Id, {{3, &pos13}, {0, &pos10}});
    code(pos01, ePos01);
    code(pos31, ePos31);
    code(pos13, ePos13);
    guarded(pos13, toTimer::Id, {{1, &pos31}, {2, &over180}});
    code(over180, eOver180);
    guarded(over180, toTimer::Id, {{3, &pos13}});
}

bool CHookPosition::resolveRelations()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
    {
        trace(TCSI::eError, "CHookPosition: no I/O point registry");
        return false;
    }
    // Every report, guard and counted window reads the shaft position: without it nothing works.
    m_machinePosition = IOPI::IMachinePosition::castFrom(points->getIOPoint(POSITION_NAME));
    if (m_machinePosition == nullptr)
    {
        trace(TCSI::eError, std::string("CHookPosition: the machine position \"") + POSITION_NAME +
                                "\" is missing");
        return false;
    }
    m_machinePosition->open();
    if (!m_machinePosition->activate())
    {
        trace(TCSI::eError, std::string("CHookPosition: the machine position \"") + POSITION_NAME +
                                "\" cannot be activated");
        return false;
    }
    m_hookInput = IOPI::IDigitalInput::castFrom(points->getIOPoint(HOOK_INPUT_NAME));
    if (m_hookInput != nullptr)
    {
        m_hookInput->open();
        static_cast<void>(m_hookInput->activate());
    }
    return true;
}

void CHookPosition::initialize(SYMI::CStepTokenPtr token)
{
    // A chart that does not start fails the step; a null token is tolerated.
    if (!startBehavior() && token.get() != nullptr)
        token.get()->fail();
}

void CHookPosition::raise(OMEvent& event)
{
    static_cast<void>(triggerEvent(&event));
}

int32_t CHookPosition::shaftPosition()
{
    int position = 0;
    if (m_machinePosition != nullptr)
        static_cast<void>(m_machinePosition->getPosition(position));
    return position;
}

int64_t CHookPosition::absolutePosition()
{
    // Widened before multiplying. Count 2 at position 10 gives 298, count -1 at position 140 gives
    // -4.
    return static_cast<int64_t>(m_revolutionCount) * UNITS_PER_REVOLUTION + shaftPosition();
}

bool CHookPosition::hookInputIs(int32_t code)
{
    int value = 0;
    if (m_hookInput == nullptr || !m_hookInput->read(value) || value != code)
        return false;
    // This makes the guard more than a test: a match sets the distance back to 0, so call it only
    // where the matching transition follows.
    m_referencePosition = absolutePosition();
    return true;
}

// Each state adds the distance to the offset of the sector bound it was entered at. The limits
// mostly hold the result inside the sector the sensor reports, even when the shaft has moved
// further.
int32_t CHookPosition::angleOf(int32_t stateCode, int64_t d, int32_t hookCode)
{
    switch (stateCode)
    {
    case eUnder0:
        return 0;
    case eDisable:
    {
        // Disable has no valid reference, so each sensor code gives one fixed angle; an unread or
        // unknown code gives 180.
        static constexpr int32_t byCode[] = {90, 140, 0, 180};
        return hookCode >= 0 && hookCode <= 3 ? byCode[hookCode] : 180;
    }
    case ePos02:
        if (d < -SPAN_BELOW_SECTOR0)
            return 0;
        // Distance -10 gives 6 units, 15 degrees. The minimum only keeps the 64-bit result within
        // int32_t.
        return static_cast<int32_t>(
            std::min<int64_t>(degrees(SECTOR0_OFFSET + d), std::numeric_limits<int32_t>::max()));
    case ePos20:
        // Entered from below at 40 degrees: distance 10 gives 26 units, 65 degrees.
        return d < 0 ? 40 : static_cast<int32_t>(limited(degrees(SECTOR0_OFFSET + d), 40, 133));
    case ePos10:
        // Entered from above, so distances are negative: -10 gives 43 units, 107.5 degrees, cut to
        // 107.
        return d > 0 ? 133 : static_cast<int32_t>(limited(degrees(SECTOR1_OFFSET + d), 40, 133));
    case ePos01:
        // At distance 0 the 53 units give 132, which the lower limit raises to 134.
        return d < 0 ? 134 : static_cast<int32_t>(limited(degrees(SECTOR1_OFFSET + d), 134, 177));
    case ePos31:
        // Distance 0 gives 175 and -4 gives 165; at 2 the sum is 180 and is held at 177.
        return d > POS31_TOLERANCE
                   ? 177
                   : static_cast<int32_t>(limited(degrees(SECTOR3_OFFSET + d), 134, 177));
    case ePos13:
        // Distances 0 and 1 come to 175 and 177 and are raised to 178; from 2 on the result is
        // 180.
        return d < 0 ? 180 : static_cast<int32_t>(limited(degrees(SECTOR3_OFFSET + d), 178, 180));
    case eOver180:
        return 180;
    default:
        TCSI_FAIL("hook position observer in an unknown state");
        return 180;
    }
}

int32_t CHookPosition::computeAngle()
{
    int hookCode = -1;
    // The sensor is read only in Disable, where angleOf uses it; a failed read restores -1
    // whatever it left in the variable.
    if (m_stateCode == eDisable && m_hookInput != nullptr && !m_hookInput->read(hookCode))
        hookCode = -1;
    return angleOf(m_stateCode, absolutePosition() - m_referencePosition, hookCode);
}

void CHookPosition::receive(const HSCI::CMsgHSCGetHookPosition& message)
{
    switch (message.getState())
    {
    case HSCI::CMsgHSCGetHookPosition::ENABLE:
        raise(m_toEnable);
        break;
    case HSCI::CMsgHSCGetHookPosition::DISABLE:
        raise(m_toDisable);
        break;
    default:
    {
        const int32_t angle = computeAngle();
        m_position.setValue(angle);
        m_reports.send(angle);
        break;
    }
    }
}

void CHookPosition::receive(const MSGI::CMsgTimer& /*message*/)
{
    raise(m_toTimer);
}

void CHookPosition::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // Counting these would add a revolution that was never made if the shaft already stood in a
    // window at switch-on.
    if (m_windowCount < SKIPPED_WINDOWS)
    {
        ++m_windowCount;
        return;
    }
    // Only entering a window counts; leaving it is ignored.
    if (!message.getInWindow())
        return;
    const int32_t position = shaftPosition();
    if (message.getWindowName() == UP_WINDOW)
    {
        // Turning up from 143 to 5 raises the count from 0 to 1, so the absolute position goes on
        // from 143 to 149.
        if (position < COUNT_MARGIN)
            ++m_revolutionCount;
    }
    else if (position > UNITS_PER_REVOLUTION - COUNT_MARGIN)
    {
        // Turning down from 3 to 140, which is above 124, lowers the count from 0 to -1 and the
        // absolute position from 3 to -4.
        --m_revolutionCount;
    }
}

} // namespace HSCKR7
