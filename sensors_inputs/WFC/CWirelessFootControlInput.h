// The wireless pedal as an analog input ("aiWirelessFootControl") on the wired foot control's
// scale 0..185: 0 released, FCBackward for the heel range, and a forward range from FCOffset
// rising by up to 101 over WirelessDelta wireless units from WirelessOffset. A position just
// below WirelessOffset (within WirelessOffsetDelta) snaps to it; one between the heel range and
// that zone reads 0.
//
// The wireless thread hands in each position of the paired foot control (setWirelessPosition);
// a position is taken only while the input is armed, except one beyond the forward range, which
// is taken clamped. No position for 2000 ms (a message timer) drops a pressed pedal to 0 and
// disarms the input until a 0 arrives, so a foot control that went out of range cannot go on
// driving the machine.
//
// Threads: positions, the reset and the timer run on the wireless foot control's thread; read
// runs on whichever thread polls the point. The position is an atomic, and the snap is worked
// out on a copy and written back only when no newer position came in between. The
// configuration is set before the point is first read.
#pragma once

#include "io/IOPI/IAnalogInput.h"
#include "runtime/MSGI/CMsgTimer.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace WFC
{

class CWirelessFootControlInput : public IOPI::IAnalogInput,
                                  public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr const char* NAME = "aiWirelessFootControl";
    static constexpr uint32_t RANGE_MAX = 185;
    // The forward range's span on the wired scale.
    static constexpr uint32_t SCALE = 101;
    static constexpr uint32_t RELEASED_BELOW = 40;
    static constexpr unsigned RECEIVE_TIMEOUT_MS = 2000;

    // The input's part of the record "WFC_CWirelessFootControl".
    struct SConfiguration
    {
        uint32_t fcBackward = 0;
        uint32_t fcOffset = 0;
        int32_t footControlTimeout = 10000;
        uint32_t wirelessBackward = 0;
        uint32_t wirelessDelta = 1;
        uint32_t wirelessOffset = 0;
        uint32_t wirelessOffsetDelta = 0;
    };

    // On the wireless foot control's thread, whose message timer it uses.
    CWirelessFootControlInput() = default;

    // Why the configuration is refused (attribute, value and limit), or empty.
    static std::string checkConfiguration(const SConfiguration& configuration);
    // Takes a configuration that passes the check; false (nothing changed) otherwise.
    bool setConfiguration(const SConfiguration& configuration);
    const SConfiguration& getConfiguration() const { return m_configuration; }

    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMin() override { return 0; }
    uint32_t getRangeMax() override { return RANGE_MAX; }
    // The position on the wired scale; always true.
    bool read(int& value, uint16_t filterCount) override;

    // A position of the paired foot control, from the wireless thread.
    void setWirelessPosition(uint32_t position);
    // The channel went: the pedal reads released.
    void resetPosition() { m_position.store(0); }

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    // The receive timeout.
    void receive(const MSGI::CMsgTimer& message) override;

    uint32_t getPosition() const { return m_position.load(); }
    bool isArmed() const { return m_armed.load(); }

private:
    SConfiguration m_configuration;
    // 101 / WirelessDelta, single precision, as the forward range's factor.
    float m_factor = static_cast<float>(SCALE);
    std::atomic<uint32_t> m_position{0};
    std::atomic<bool> m_armed{true};
};

} // namespace WFC
