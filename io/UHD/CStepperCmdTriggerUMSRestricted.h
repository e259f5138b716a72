// The position-window trigger of a stepper that may only move while the needle is out of the
// fabric: it follows the main shaft's messages of one named window, fires the armed command
// when the window opens, tells commands how much time the window leaves (at most 200 ms) and
// asks the drive to keep the window open at least as long as the armed move needs.
//
// While the drive positions (and while the shaft turns, it does) only an opening fires a
// command, so that no move starts late in a window and is still under way when the needle goes
// into the fabric. A command armed in the very tick its window opened counts as armed before
// the opening: within one tick of the clock the window's edges and the moves they cause reach
// the handler in no fixed order, though the move was asked for ahead of the window.
//
// A change of window waits until no command is armed or running: the new window is subscribed
// at once and its messages are kept meanwhile; a change back to the current window before then
// drops it. An optional digital output shows when a command fired by the window runs.
//
// Constructed, called and told of windows on the stepper handler's thread.
#pragma once

#include "io/UHD/IStepperCmdTrigger.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"

#include <cstdint>
#include <string>

namespace IOPI
{
class IDigitalOutput;
}

namespace UHD
{

class CStepperCmdTriggerUMSRestricted
    : public IStepperCmdTrigger,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    static constexpr int32_t MAX_WINDOW_TIME_US = 200000;

    explicit CStepperCmdTriggerUMSRestricted(const std::string& windowName);

    void reset() override;
    void commandFinished(IStepperCmd* command) override;
    int32_t getWindowValue() override { return m_windowTime; }
    bool isInWindow() override;
    void arm(IStepperCmd* command, IStepperCmdTriggerCB* notify) override;

    void setWindowName(const std::string& name);
    void setMinWindowTime(uint32_t timeUs);
    void setSignalOutput(IOPI::IDigitalOutput* output) { m_signalOutput = output; }

    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;

    const std::string& getWindowName() const { return m_windowName; }
    const std::string& getPendingWindowName() const { return m_pendingWindowName; }
    bool hasFired() const { return m_fired; }

private:
    void sendMinWindowTime(uint32_t timeUs);
    // The pending window becomes the current one.
    void changeWindow();
    static int32_t limited(int32_t timeUs);
    // The window is open and opened in the framework's current tick.
    bool openedInThisTick() const;

    IStepperCmdTriggerCB* m_armedNotify = nullptr;
    uint32_t m_baseMinWindowTime = 0;
    std::string m_windowName;
    bool m_fired = false;
    uint32_t m_requiredTime = 0;
    bool m_inWindow = false;
    bool m_pendingInWindow = false;
    std::string m_pendingWindowName;
    int32_t m_pendingWindowTime = 0;
    int32_t m_windowTime = 0;
    // The framework's tick in which the current window last opened.
    uint64_t m_openedAtTick = 0;
    IOPI::IDigitalOutput* m_signalOutput = nullptr;
};

} // namespace UHD
