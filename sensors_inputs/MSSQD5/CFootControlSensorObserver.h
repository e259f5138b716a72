// The pedal observer: reads the pedal's analog input through its poller, sorts each reading
// into a class by the configured bands, scales the forward band onto the point's range,
// publishes the pedal position (SRC_FOOT_CONTROL_POSITION, percent; -1 for a kickback) and
// reports presses and releases to the foot control. A press goes on only while the upper shaft
// security reports itself active; until then it is held, and the newest reading goes on once
// the security becomes active. A release goes on at once.
//
//     ROOT
//       idle (default)   toPressFC: security active -> forward, stay; else -> waitUSS
//                        toReleaseFC: forward, -> idle (left and re-entered)
//       waitUSS          toUSSActive: security active -> forward, -> idle
//                        toReleaseFC: forward, -> idle
//
// Its configuration "MSS_FootControlSensorObserver" (version 1) holds the band limits and the
// poller's filter count; it is outside data and checked when it is read. Everything runs on
// the foot control's thread; the security's state arrives there as a message.
#pragma once

#include "io/UHDI/IInputPollerCB.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"
#include "serialisation/SERI/IComplexType.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <cstdint>
#include <memory>
#include <string>

namespace IOPI
{
class IAnalogInput;
}

namespace UHD
{
class CAnalogInputPoller;
}

namespace MSSQD5
{

struct toPressFC_CFootControlSensorObserver_Event : OMEventOf<31000>
{
};
struct toReleaseFC_CFootControlSensorObserver_Event : OMEventOf<31001>
{
};
struct toUSSActive_CFootControlSensorObserver_Event : OMEventOf<31002>
{
};

class CManualSpeedSensor::CFootControlSensorObserver
    : public OMReactive,
      public UHDI::IInputPollerCB,
      public SERI::IComplexType,
      public USSI::CMsgUSSState::CMsgUSSStateReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr const char* CLASS_NAME = "MSS_FootControlSensorObserver";
    // The class of no reading: the first reading after a restart of polling always counts.
    static constexpr int32_t NO_CLASS = 4;

    CFootControlSensorObserver(IManualSpeedSensorInputs& owner, OMThread* thread);
    ~CFootControlSensorObserver() override;

    // Loads the configuration through the persistence manager and checks it; false (traced)
    // when it could not be loaded or is refused.
    bool loadConfiguration();
    // The configuration's check: why it is refused (attribute, value and limit), or empty.
    std::string checkConfiguration() const;
    // Looks the pedal point up; false (traced) when it is missing, no analog input, or its
    // range maximum is 0 (the position is a share of it).
    bool setIOPoint(const std::string& name);
    void setPollingRate(uint32_t ms) { m_pollingRate = ms; }

    // Activates the point, makes and initialises the poller with the token and starts the
    // statechart. Without a point: broken invariant.
    void initialize(SYMI::CStepTokenPtr token);
    void startPolling();
    void stopPolling();

    uint32_t getRangeMax() const;
    uint32_t getRangeMin() const;

    // A reading from the poller.
    void inputChanged(int32_t reading) override;

    void toPressFC();
    void toReleaseFC();
    void toUSSActive();

    using USSI::CMsgUSSState::CMsgUSSStateReceiver::receive;
    void receive(const USSI::CMsgUSSState& message) override;

    // Tells the owner the newest reading (value and class).
    void forward();
    // forward when the security's last state is active; whether it did.
    bool forwardIfSecurityActive();

    // The configuration.
    using SERI::IComplexType::getName;
    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    int32_t getVersion() const override { return 1; }

    int32_t getLastClass() const { return m_lastClass; }
    uint32_t getLastValue() const { return m_lastValue; }
    UHD::CAnalogInputPoller* getPoller() const { return m_poller.get(); }

private:
    void buildStates();
    // Class and value of a reading; publishes the position where the class has one.
    void classify(uint32_t reading, int32_t& footControlClass, uint32_t& value);
    uint32_t scaleForward(uint32_t reading) const;
    void publishPosition(int32_t position);

    IManualSpeedSensorInputs& m_owner;
    uint16_t m_objectId = 1; // the one stored object of the class
    uint32_t m_range0Inactive = 5;
    uint32_t m_range1Undefined = 40;
    uint32_t m_range2Backward = 55;
    uint32_t m_range3Undefined = 80;
    uint32_t m_range4ForwardMin = 105;
    uint32_t m_range5ForwardPercentage = 175;
    uint16_t m_filterCount = 5;

    int32_t m_lastClass = -1;
    uint32_t m_lastValue = 0;
    uint32_t m_discriminator = 0;
    uint32_t m_pollingRate = 0;
    IOPI::IAnalogInput* m_point = nullptr;
    std::unique_ptr<UHD::CAnalogInputPoller> m_poller;
};

} // namespace MSSQD5
