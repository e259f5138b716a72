// The current observer: samples the main motor current "aiMainMotorCurrent" every 100 ms,
// converts it to millivolts and milliamperes, and raises "Current overflow or Overheat" when the
// current stays above the over-current threshold for longer than WarmUpTimeMs; the drive then
// stays blocked until the current has been normal for CoolDownTimeMs. The threshold is the slow
// one while the drive runs in its low-speed, low-current range. Publishes the mean of the last
// ten samples as TAV_CURRENT, and owns the power evaluator, which publishes
// SRC_MAIN_MOTOR_POWER.
//
//     ROOT
//       idle                       toOverCurrent --> warmUp
//       warmUp                     WarmUpTimeMs: raise --> overCurrentException
//                                  toCurrentOk --> idle
//       overCurrentException       toStartDrive: raise again
//         overCurrent              toCurrentOk --> coolDown
//         coolDown                 CoolDownTimeMs --> idle; toOverCurrent --> overCurrent
//
// Main shaft thread; the message timer and both receivers deliver there, and the events are
// triggered synchronously.
#pragma once

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSOverCurrentControl.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/CObservableLong.h"

#include <array>
#include <cstdint>
#include <memory>

namespace IOPI
{
class IAnalogInput;
}

namespace UMS
{

class CDrive;

struct toCurrentOk_CCurrentObserver_Event : OMEventOf<31000>
{
};
struct toOverCurrent_CCurrentObserver_Event : OMEventOf<31001>
{
};
struct toStartDrive_CCurrentObserver_Event : OMEventOf<31002>
{
};

class CCurrentObserver
    : public OMReactive,
      public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
      public SERI::IComplexType,
      public UMSI::CMsgUMSOverCurrentControl::CMsgUMSOverCurrentControlReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender
{
public:
    class CPowerEvaluator;

    static constexpr const char* CLASS_NAME = "UMS_CCurrentObserverConfig";
    static constexpr const char* OVERCURRENT_TEXT = "Current overflow or Overheat";
    static constexpr unsigned kSamplePeriodMs = 100;
    static constexpr unsigned kFastSamplePeriodMs = 10;
    static constexpr size_t kRingSize = 10;

    // Made on the main shaft thread; the drive (may be null) tells the current range.
    CCurrentObserver(OMThread* thread, CDrive* drive);
    ~CCurrentObserver() override;

    // Loads "UMS_CCurrentObserverConfig"; false when it could not be read.
    bool readConfiguration();
    void createPowerEvaluator();
    // Binds "aiMainMotorCurrent" and starts sampling. A missing point, or one whose range
    // maximum is 0, is reported and leaves sampling off; the step does not fail for it.
    void initialize(SYMI::CStepTokenPtr token);

    // One raw sample of the current input.
    virtual void onCurrentSample(long raw);

    bool isSampling() const { return m_sampling; }
    long getCurrentMa() const { return m_current; }
    long getPublishedMeanMa() const { return m_publishedMean; }
    CPowerEvaluator* getPowerEvaluator() { return m_powerEvaluator.get(); }

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }

    using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
    void receive(const UMSI::CMsgUMSDriveState& message) override;
    using UMSI::CMsgUMSOverCurrentControl::CMsgUMSOverCurrentControlReceiver::receive;
    void receive(const UMSI::CMsgUMSOverCurrentControl& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

private:
    void buildStates();
    void raise();
    void startSampling(unsigned periodMs);

    // Configuration.
    int32_t m_overCurrentFastMa = 5200;
    int32_t m_overCurrentSlowMa = 3500;
    int32_t m_warmUpTimeMs = 3000;
    int32_t m_factorM = -3746;
    int32_t m_offsetFastMa = 8802;
    int32_t m_offsetSlowMa = 8802;
    int32_t m_referenceVoltageMv = 3300;
    int32_t m_coolDownTimeMs = 6000;

    long m_current = 0;
    long m_publishedMean = 0;
    std::array<long, kRingSize> m_ring{};
    size_t m_ringIndex = 0;
    bool m_sampling = false;
    uint32_t m_rangeMax = 0;
    CDrive* m_drive;
    std::unique_ptr<CPowerEvaluator> m_powerEvaluator;
    IOPI::IAnalogInput* m_input = nullptr;

    TCSI::CObservableLong m_rawObservable;
    TCSI::CObservableLong m_mvObservable;
    TCSI::CObservableLong m_maObservable;
};

} // namespace UMS
