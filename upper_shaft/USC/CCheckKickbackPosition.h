// Tells the upper shaft control whether the main shaft stands inside the window "USC_Kickback",
// the half turn in which the needle is down. The variant's statechart starts the check while it
// waits for the needle's position and stops it when it leaves that state; each window report
// reaches the control at once, inside its delivery. The last report stays readable across stop
// and start, for the base's kickback move. On the control's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"

#include <string>

namespace USC
{

class CUpperShaftControl;

class CCheckKickbackPosition
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    static constexpr const char* WINDOW_NAME = "USC_Kickback";

    CCheckKickbackPosition() = default;
    // Leaves the window, started or not.
    ~CCheckKickbackPosition() override;

    // Subscribes to "USC_Kickback" (no minimum window time) for control.
    void start(CUpperShaftControl* control);
    // Leaves the window when subscribed.
    void stop();
    bool isInWindow() const { return m_inWindow; }
    bool isStarted() const { return !m_windowName.empty(); }

    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;

private:
    bool m_inWindow = false;
    std::string m_windowName;
    CUpperShaftControl* m_control = nullptr;
};

} // namespace USC
