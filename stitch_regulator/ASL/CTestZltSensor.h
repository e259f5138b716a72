// The service test of the stitch-regulator foot's optical sensor. While it runs the foot's LED is
// switched on and read back, the X and Y increments are read every ZLT_GETXYDATA_TIME ms,
// turned by ZLT_ANGLE into the machine's frame, scaled by the sensor resolutions and summed; the
// travelled position and the direction of the last increment are published as ZLT_X_POSITION,
// ZLT_Y_POSITION and ZLT_DIRECTION whenever they change, and each result series is announced
// once on the bus as a running service test. Stopping lets the reading under way end, switches
// the LED off and reads it back. At most five LED switch requests are sent per series while the
// foot reports the wrong state; then, as on a failed command, the controller hears
// commandFailed. The controller queues the test on a runner like any foot command; the LED and
// increment commands go to its second runner with this object as their caller.
//
//     CTestZltSensor_ROOT
//       working                       evASLDoPrepareTerminate --> terminationPrepared
//         testZltSensorIdle           evASLDoStart --> switchingLedOn
//                                     evASLDoStopTestZltSensor / commandDone
//                                     evASLCommandFailed, -Timeout --> sendingCommandFailed
//           idle
//           sendingCommandFailed      (entry: commandFailed)
//         switchingLedOn              (entry: switch on, first request of the series)
//           settingLed                evASLCommandDone / read LED --> checkingLedOn
//                                     failed, timeout --> sendingCommandFailed
//             settingLed_running      evASLDoStopTestZltSensor --> settingLed_stopping
//             settingLed_stopping     evASLCommandDone / switch off --> switchingLedOff
//           checkingLedOn             evASLLedIsOn [on] --> testRunning
//                                     evASLLedIsOn [off] / switch on --> settingLed
//                                     failed, timeout --> sendingCommandFailed
//             running                 evASLDoStopTestZltSensor --> stopping
//             stopping                evASLLedIsOn / switch off --> switchingLedOff
//         testRunning                 (entry: new series, read increments)
//                                     evASLCommandTimeout --> sendingCommandFailed
//           gettingXYData             evASLxyDataIs / process, publish --> waiting
//                                     evASLDoStopTestZltSensor --> waitForCmdExecution
//           waiting                   (timeout 1 after ZLT_GETXYDATA_TIME) / read --> gettingXYData
//                                     evASLDoStopTestZltSensor / switch off --> switchingLedOff
//           waitForCmdExecution       evASLxyDataIs / switch off --> switchingLedOff
//         switchingLedOff
//           resettingLed              evASLCommandDone / read LED --> checkingLedOff
//           checkingLedOff            evASLLedIsOn [on] / switch off --> resettingLed
//                                     evASLLedIsOn [off] / commandDone --> idle
//       terminationPrepared
//
// Everything runs on the stitch-regulator subsystem's thread.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CNullableValue.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"
#include "stitch_regulator/ASL/CZltCommand.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"

#include <cstdint>
#include <string>

namespace ASL
{

class CAslConfigurations;
class CCommandRunner;
class CGetLed;
class CGetXYData;
class CSetLed;
class CZltVersions;

class CTestZltSensor : public OMReactive,
                       public CZltCommand,
                       public IZLTFootCB,
                       public SERI::IComplexType,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr const char* CLASS_NAME = "ASL_CTestZltSensor";
    static constexpr uint32_t MAX_LED_ATTEMPTS = 5;
    // Both sums start again from 0 when either reaches it.
    static constexpr double SUM_LIMIT = 10000.0;

    struct SConfiguration
    {
        uint32_t getXYDataTime = 0;
        double angle = 0.0;
    };

    // A null thread is a broken invariant.
    CTestZltSensor(OMThread* thread, CZLTReader& reader, CZLTWriter& writer);
    ~CTestZltSensor() override;

    void setPublishEnabled(bool on) { m_publishEnabled = on; }
    void setConfiguration(CAslConfigurations* configuration) { m_configuration = configuration; }
    void setVersions(CZltVersions* versions) { m_versions = versions; }
    void setCommandRunner(CCommandRunner* runner) { m_runner = runner; }
    void setGetLed(CGetLed* command) { m_getLed = command; }
    void setGetXYData(CGetXYData* command) { m_getXYData = command; }
    void setSetLed(CSetLed* command) { m_setLed = command; }

    // Starts the behaviour; fails the step when it does not start.
    void start(const SYMI::CStepTokenPtr& token);
    void prepareTerminate(const SYMI::CStepTokenPtr& token);
    // The step completes when the stop request has been handled.
    void stopTest(const SYMI::CStepTokenPtr& token);
    // A new result series.
    void startTest();

    // ---- the stored configuration ----
    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    SConfiguration& configuration() { return m_config; }
    const SConfiguration& configuration() const { return m_config; }

    // ---- the command part ----
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override { checkReply(); }
    void onTimeout() override { commandTimeout(); }
    void checkReply() override;

    // ---- the LED and increment commands' reports ----
    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void ledIsOn(bool on) override;
    void xyDataIs(int x, int y) override;

    // Turns and sums one increment pair (on the statechart's thread, or while it is idle).
    void processXYData(int x, int y);
    double getXSum() const { return m_xSum; }
    double getYSum() const { return m_ySum; }
    double getDirection() const { return m_direction; }

private:
    void buildStates();
    void post(OMEvent* event);
    void switchLed(bool on);
    void getLed();
    void getXYData();
    void sendCommandDone();
    void sendCommandFailed();
    void clearResults();
    void announceSeries();
    void publishResults();

    SConfiguration m_config;
    uint16_t m_objectId = 0;

    double m_xSum = 0.0;
    double m_ySum = 0.0;
    double m_direction = 0.0;
    PARI::CNullableValue<double> m_lastDirection;
    bool m_publishEnabled = false;
    bool m_resetRequested = false;
    uint32_t m_ledAttempts = 0;
    PARI::CNullableValue<int32_t> m_lastX;
    PARI::CNullableValue<int32_t> m_lastY;
    CAslConfigurations* m_configuration = nullptr;
    CZltVersions* m_versions = nullptr;
    CCommandRunner* m_runner = nullptr;
    CGetLed* m_getLed = nullptr;
    CGetXYData* m_getXYData = nullptr;
    CSetLed* m_setLed = nullptr;
};

} // namespace ASL
