// The hammer observer: watches for a main shaft that stands still inside the window
// "UMS_ObserveHammer" while the drive wants to turn it forward, and then hammers: a pulse
// generator shakes the motor for at most TimeoutHammerMs to push the shaft through the tight
// spot. A shaft still in the window after that raises "Blocked in HammerMode" and reports the
// condition item MainDriveUnblocked unfulfilled. Configured inside the drive's configuration
// ("HammerObserver"); without a usable position point or pulser the hammer mode is off.
//
//     ROOT
//       deactivated        toStartObserve --> observe
//       observe            subscribed to "UMS_ObserveHammer"     toStopObserve --> deactivated
//         Idle             samples every TimeoutMs; shaft standing in the window --> Hammer
//         Hammer           pulser on; TimeoutHammerMs --> HammerTimeOut; window left --> Idle
//         HammerTimeOut    exception raised once per entry; window left --> Idle
//
// Main shaft thread; its events are triggered synchronously.
#pragma once

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <memory>
#include <string>

namespace IOPI
{
class IMachinePosition;
}

namespace UMS
{

struct toStartObserve_CHammerObserver_Event : OMEventOf<31000>
{
};
struct toStopObserve_CHammerObserver_Event : OMEventOf<31001>
{
};
struct toTimer_CHammerObserver_Event : OMEventOf<31002>
{
};
struct toWindowLeave_CHammerObserver_Event : OMEventOf<31003>
{
};

class CDrive::CHammerObserver
    : public OMReactive,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public SERI::IComplexType,
      public SERI::IComplexTypeFactory,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender
{
public:
    static constexpr const char* CLASS_NAME = "UMS_CHammerObserver";
    static constexpr const char* WINDOW_NAME = "UMS_ObserveHammer";
    static constexpr const char* BLOCKED_TEXT = "Blocked in HammerMode";

    // A pulse generator; its configuration ("IntervalMs", "WeightMs") is shared by both kinds.
    class IPulser : public SERI::IComplexType
    {
    public:
        virtual bool initialize() = 0;
        virtual void startPulse() = 0;
        virtual void stopPulse() = 0;

        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return 0; }
        void setObjectId(uint16_t) override {}
        int32_t getVersion() const override { return 1; }
        uint32_t getIntervalMs() const { return m_intervalMs; }
        uint32_t getWeightMs() const { return m_weightMs; }

    protected:
        uint32_t m_intervalMs = 43;
        uint32_t m_weightMs = 15;
    };
    class CPulseByFpga;
    class CPulseByBrake;

    explicit CHammerObserver(OMThread* thread);
    ~CHammerObserver() override;

    // With InUse: binds the position point and the pulser (either missing turns the hammer mode
    // off) and starts the statechart.
    void initialize();
    void startObserve();
    void stopObserve();

    bool isInUse() const { return m_inUse; }
    IPulser* getPulser() { return m_pulser.get(); }
    // Sampling: the shaft stands in the window.
    bool isBlocked();

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 0; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }
    // "UMS_CPulseByFpga" or "UMS_CPulseByBrake"; another name is reported and gives no pulser.
    SERI::IComplexType* create(const std::string& className) override;

    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

private:
    void buildStates();
    void startTimer(uint32_t ms);
    long readPosition(bool& ok);

    bool m_inUse = false;
    uint32_t m_timeoutMs = 50;
    uint32_t m_timeoutHammerMs = 3000;
    std::unique_ptr<IPulser> m_pulser;
    bool m_inWindow = false;
    long m_lastPosition = 0;
    IOPI::IMachinePosition* m_position = nullptr;
};

// Raises EXMI::CTAV_MainDriveBlocked with the text through the exception manager (when one
// exists).
void raiseMainDriveBlocked(const char* text);

} // namespace UMS
