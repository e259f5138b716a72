// The link to the lower-thread microcontroller on the I2C bus ("LowerThreadObserver"). Every
// 100 ms it reads the controller's 18-byte status block, offers the A/B counter and signal as
// the inputs "diLtoAbCounter" and "diLtoAbSignal", and estimates the bobbin's fill level from
// the first four c-signals and the counter, publishing it as TAV_LOWER_BOBBIN_FILL_LEVEL while
// TAV_LOWER_THREAD_MONITOR_IS_ON is on: 20, 18, 16, 14 as the c-signals arrive, then 12 ... 2
// as the rotation count passes the thresholds computed from them. On a bobbin change it stops
// polling, waits for the hook to be turned out, commands the controller and reports the level
// condition as met; when the hook is turned in it reads once, reports the bobbin recognition
// and the level 100, and polls again.
//
//     ROOT
//     ├── Idle                 evStartPolling → Polling
//     ├── Polling              (entry: 100 ms timer; exit: timer stopped)  evStopPolling → Idle
//     │   ├── WaitTimer        evTimer → WaitData    evHookTurnedOut → HookIsTurningOut
//     │   └── WaitData         (entry: read)  evData: decode → WaitTimer, no controller → Idle
//     │                        evTimer: read again    evHookTurnedOut → WaitDataReceive
//     ├── WaitDataReceive      evData (not decoded) → HookIsTurningOut
//     └── HookIsTurningOut     evData: hook turned in → Polling    evHookTurnedOut: consumed
//         ├── CheckHookPosition   (entry: 250 ms timer)  evTimer: hook position 2 → HookIsTurnedOut
//         └── HookIsTurnedOut     (entry: command byte, condition met)  evHookTurnedIn: read
//
// Everything runs on the manager's thread; the controller's completions may arrive on any
// thread (or inside read) and only post an event. The link is also its own configuration
// object "AtmelConfiguration" with the map "Factors", which nothing computes with.
#pragma once

#include "io/ATMELKR7/CMyDigitalInput.h"
#include "io/IOPI/CMsgIOPBobbinRecognition.h"
#include "io/IOPI/IStreamerClientCB.h"
#include "io/PDU/CSmartMap.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace IOPI
{
class IDigitalInput;
class IIicDevice;
} // namespace IOPI

namespace ATMELKR7
{

class CAtmel : public OMReactive,
               public MSGI::CMsgTimer::CMsgTimerReceiver,
               public IOPI::IStreamerClientCB,
               public SERI::IComplexType
{
public:
    static constexpr const char* className = "AtmelConfiguration";
    static constexpr uint32_t BLOCK_SIZE = 18;
    static constexpr uint32_t POLLING_MS = 100;
    static constexpr uint32_t HOOK_CHECK_MS = 250;
    static constexpr uint32_t COUNTER_OFFSET = 10000;
    static constexpr int32_t HOOK_TURNED_OUT = 2;
    using CThresholds = std::vector<std::pair<int32_t, int32_t>>;

    // On the manager's thread. No point registry is a broken invariant.
    explicit CAtmel(OMThread* thread);
    // Unregisters and deletes the two inputs.
    ~CAtmel() override;

    // Looks up "diHookPosition", opens and activates it.
    void resolveRelations();
    // Posts evATMELStopPolling; the step completes when the token is released on return.
    void stopPolling(SYMI::CStepTokenPtr token);
    // Posts one of the link's events; a refusal is a broken invariant.
    void post(OMEvent* event);
    bool hasController() const { return m_controller != nullptr; }

    // The configuration: a map larger than the stored positions can address is refused.
    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    PDU::CSmartMap<uint32_t, float>& getFactors() { return m_factors; }

    void onStreamError(int code) override;
    void onStreamRead() override;
    void onStreamWritten() override {}
    void receive(const MSGI::CMsgTimer& message) override;

    // The thresholds of four c-signals, oldest first, in the order they are published.
    static CThresholds computeThresholds(const std::array<uint32_t, 4>& oldestFirst);

    uint32_t getCSignalCount() const { return m_cSignalCount; }
    int32_t getCurrentLevel() const { return m_currentLevel; }
    const CThresholds& getThresholds() const { return m_thresholds; }
    uint8_t getCommandByte() const { return m_transmit; }

private:
    void readBlock();
    // False when no controller answered.
    bool decode();
    void levelCheck(uint32_t rotations);
    void firstScan();
    void nextCSignal();
    uint32_t slot(uint32_t i) const;
    void publishLevel(int32_t level);
    bool monitorIsOn() const;
    void hookTurnedOut();
    void hookTurnedIn();
    bool noController() const { return (m_receive[0] & 0x0F) == 0x0F; }

    uint32_t m_counterDivisor = 112;
    uint32_t m_cSignalBase = 7;
    uint32_t m_lastCounter = 0;
    uint32_t m_cSignalCount = 0;
    PDU::CSmartMap<uint32_t, float> m_factors;
    int32_t m_currentLevel = 0;
    uint16_t m_objectId = 1;
    uint32_t m_pollingMs = POLLING_MS;
    std::array<uint8_t, BLOCK_SIZE> m_receive{};
    std::deque<uint32_t> m_cSignals;
    CThresholds m_thresholds;
    uint8_t m_transmit = 0;
    std::unique_ptr<CMyDigitalInput> m_counterInput;
    std::unique_ptr<CMyDigitalInput> m_signalInput;
    IOPI::IDigitalInput* m_hookPosition = nullptr;
    IOPI::IIicDevice* m_controller = nullptr;

    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_parameterSender;
    IOPI::CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedSender m_bobbinSender;
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender
        m_conditionSender;
};

} // namespace ATMELKR7
