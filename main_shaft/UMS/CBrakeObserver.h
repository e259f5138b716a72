// The brake observer: sums the time the brake PWM keeps the brake applied, in one bucket per
// second over the last ObservingTimeS seconds, and raises "Brake OverHeat" once per episode in
// which the sum exceeds MaxBrakeTimeMs (and again on every drive-state message while it lasts).
// Configured inside the drive's configuration ("BrakeObserver"). Its 1 s timer runs from
// construction to destruction on the main shaft thread.
#pragma once

#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"

#include <vector>

namespace UMS
{

class CDrive::CBrakeObserver : public MSGI::CMsgTimer::CMsgTimerReceiver,
                               public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                               public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "UMS_CBrakeObserver";
    static constexpr const char* OVERHEAT_TEXT = "Brake OverHeat";
    static constexpr unsigned kBucketMs = 1000;
    // The longest observation period the configuration may ask for (one day).
    static constexpr int32_t kMaxObservingTimeS = 86400;

    CBrakeObserver();
    ~CBrakeObserver() override;

    void addBrakeTime(long ms);
    // One bucket period has passed.
    void onTimer();

    bool isOverheated() const { return m_overheated; }
    int32_t getBrakeTime() const { return m_brakeTime.getValue(); }
    size_t getBucketCount() const { return m_buckets.size(); }
    int32_t getObservingTimeS() const { return m_observingTimeS; }

    const char* getName() const override { return CLASS_NAME; }
    // Reads and checks the configuration once; the ring is then as long as ObservingTimeS.
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 0; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;
    using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
    void receive(const UMSI::CMsgUMSDriveState& message) override;

private:
    int32_t m_maxBrakeTimeMs = 30000;
    int32_t m_observingTimeS = 1000;
    bool m_log = false;
    std::vector<long> m_buckets;
    size_t m_index = 0;
    bool m_overheated = false;
    TCSI::CObservableLong m_brakeTime;
};

} // namespace UMS
