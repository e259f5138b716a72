// Connects the stitch-regulator foot to the parameters of the stitch-regulator mode and to the
// service program's test commands. While the stitch-regulator mode lasts it follows the needle
// stop position (ZLT_NEEDLE_STOP_POSITION_IS_UP), takes change requests for the shot mode
// (ZLT_SHOTMODE_IS_ENABLED, then published as the new value) and for securing stitches
// (ZLT_INSERT_SECURING_STITCHES), and hands them to the sewing part and the sensor data; while
// the sensor-test mode lasts it sits on the message bus and turns every service command (bus id
// 16) into one more step of the sensor test, asked of the controller. Only parameters that carry
// a value count; leaving a mode removes every subscription and, when the shot mode was
// published, publishes ZLT_SHOTMODE_IS_ENABLED without a value.
//
//     CASLMsgBusClient_ROOT
//       CASLMsgBusClient_Listening     evDispatchMsg / the typed handler
//
// Made by the controller on the stitch-regulator subsystem's thread; its parameter receivers and
// its bus dispatches arrive there, and the mode statechart and the controller call it there.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/MSBI/CMsgBusClient.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace ASL
{

class CASL;
class CAslConfigurations;
class CGetSensorData;
class CSewWithZlt;
class CTestZltSensor;

class CASLMsgBusClient : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                         public MSBI::CMsgBusClient,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr const char* NAME = "ASL";
    static constexpr int SRC_COMMAND_BUS_ID = 16;
    static constexpr int BUS_PRIORITY = 1;

    // A null configuration or thread is a broken invariant.
    CASLMsgBusClient(CAslConfigurations* configuration, OMThread* thread);
    ~CASLMsgBusClient() override;

    void setController(CASL* controller) { m_controller = controller; }
    void setSensorData(CGetSensorData* sensorData) { m_sensorData = sensorData; }
    void setSewWithZlt(CSewWithZlt* sew) { m_sew = sew; }
    void setSensorTest(CTestZltSensor* sensorTest) { m_sensorTest = sensorTest; }

    // Starts the statechart; a failed start fails the step.
    void initialize(const SYMI::CStepTokenPtr& token);
    // Whether the message bus exists.
    virtual bool resolveRelations();
    // The steps are only held for the call.
    virtual void enterTestMode(const SYMI::CStepTokenPtr& token);
    virtual void enterStitchRegulatorMode(const SYMI::CStepTokenPtr& token);
    virtual void leaveMode(const SYMI::CStepTokenPtr& token);
    // Publishes the sewing part's shot-mode flag as ZLT_SHOTMODE_IS_ENABLED and hands it to the
    // sewing part and the sensor data.
    virtual void publishShotMode();

    bool isActive() const { return m_active; }

    const char* getName() const override { return NAME; }
    void handle(MSBI::CMsgSrcCommand& message) override;

    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const PARI::CMsgPARChangeParameter& message) override;

private:
    void setShotMode(bool on);
    void publish(const PARI::CParameterPtr& parameter);

    bool m_parametersObserved = false;
    bool m_shotModePublished = false;
    bool m_active = false;
    CASL* m_controller = nullptr;
    CGetSensorData* m_sensorData = nullptr;
    CSewWithZlt* m_sew = nullptr;
    CTestZltSensor* m_sensorTest = nullptr;
};

} // namespace ASL
