/*
 * Turns the pedal position sent over the radio into the value that read returns.
 * setWirelessPosition stores the position and restarts a one-shot timer; read maps it through the
 * heel range, the released zone, the snap zone and the forward range. If the timer runs out, the
 * position falls back to 0.
 */
#include "sensors_inputs/WFC/CWirelessFootControlInput.h"

#include "sensors_inputs/WFC/WFCTraceZone.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <algorithm>

namespace WFC
{

std::string CWirelessFootControlInput::checkConfiguration(const SConfiguration& configuration)
{
    // The forward range's factor divides by it.
    if (configuration.wirelessDelta == 0)
        return "WirelessDelta 0 must be above 0";
    return {};
}

// A refused configuration leaves the previous one and its factor in force.
bool CWirelessFootControlInput::setConfiguration(const SConfiguration& configuration)
{
    const std::string refusal = checkConfiguration(configuration);
    if (!refusal.empty())
    {
        WFC::trace(TCSI::eError, std::string("WFC_CWirelessFootControl: ") + refusal);
        return false;
    }
    m_configuration = configuration;
    m_factor = static_cast<float>(SCALE) / static_cast<float>(configuration.wirelessDelta);
    return true;
}

bool CWirelessFootControlInput::read(int& value, uint16_t)
{
    const SConfiguration& c = m_configuration;
    uint32_t position = m_position.load();
    if (position < RELEASED_BELOW)
    {
        value = 0;
        return true;
    }
    if (position <= c.wirelessBackward)
    {
        value = static_cast<int>(c.fcBackward);
        return true;
    }
    // The min keeps the unsigned subtraction from wrapping: offset 100 with delta 30 snaps from
    // 70, with delta 150 from 0.
    const uint32_t snapFrom = c.wirelessOffset - std::min(c.wirelessOffsetDelta, c.wirelessOffset);
    if (position >= snapFrom && position < c.wirelessOffset)
    {
        // Only when no newer position arrived meanwhile.
        uint32_t seen = position;
        m_position.compare_exchange_strong(seen, c.wirelessOffset);
        position = c.wirelessOffset;
    }
    if (position < c.wirelessOffset)
    {
        // Between the heel range and the snap zone the pedal counts as released.
        value = 0;
        return true;
    }
    const auto forward =
        static_cast<uint32_t>(static_cast<float>(position - c.wirelessOffset) * m_factor);
    // At wirelessOffset the value is fcOffset; a full wirelessDelta further it is about fcOffset +
    // SCALE.
    value = static_cast<int>(c.fcOffset + forward);
    return true;
}

void CWirelessFootControlInput::setWirelessPosition(uint32_t position)
{
    const SConfiguration& c = m_configuration;
    // Summed in 64 bits, since two large 32-bit settings could wrap to a small limit.
    const uint64_t top = uint64_t{c.wirelessOffset} + c.wirelessDelta;
    if (position > top)
        m_position.store(static_cast<uint32_t>(top));
    else if (m_armed.load())
        m_position.store(position);
    else if (position == 0)
        m_armed.store(true);
    if (isTimerRunning())
        stopTimer();
    if (!startOneShotTimer(RECEIVE_TIMEOUT_MS))
        WFC::trace(TCSI::eError, std::string(NAME) + ": no message timer for the receive timeout");
}

// No message came within the timeout: a pedal last seen pressed counts as released, and the input
// is disarmed until a 0 arms it again.
void CWirelessFootControlInput::receive(const MSGI::CMsgTimer&)
{
    if (m_position.load() != 0)
    {
        m_position.store(0);
        m_armed.store(false);
    }
}

} // namespace WFC
