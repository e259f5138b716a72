// One sewing run with the stitch-regulator foot, from the start stitches to the needle standing
// in its stop position again. The controller queues it on its first command runner like any
// foot command; the measurement commands it needs (start measurement, sensor data, stop
// measurement) go to the controller's second runner with this object as their caller. The main
// shaft moves only through CMsgUMSMoveToWindow; a move ends when a CMsgUMSResult with State 0
// carries the serial number of the last move sent here (results of other senders' moves, the
// sensor data's speed moves among them, change nothing), while a blocking result (State -1,
// reasons 1, 2, 4 and 6) counts whichever move it answers and keeps the drive blocked for the
// rest of the run. Every run ends in zltSewingIdle with exactly one report to the caller.
// The measurement commands name themselves in their reports: a state takes a result only from
// the command it waits for (start measurement, sensor reading, stop measurement), so a reading
// still queued when the seam stops is not taken for the stop's result, and a stop measurement
// that ends after its run changes nothing in the next one.
//
//     CSewWithZlt_ROOT
//       working                     evASLDoPrepareTerminate --> terminationPrepared
//         sewingStartStitch
//           zltSewingIdle           evASLDoStart [shot mode] / sewOneShot --> sewingStartStitches
//                                   evASLDoStart / move "" --> zltSewing
//           sewingStartStitches     evASLOnRunToPositionDone [none left] / reset parameter
//                                     --> zltSewing; [else the next stitch]
//                                   evASLMainDriveBlocked / reportDone --> zltSewingIdle
//                                   evASLStopSewing / doStop --> sewingStartStitch_stopping
//           sewingStartStitch_stopping
//                                   evASLMainDriveBlocked / reportDone --> zltSewingIdle
//                                   evASLOnRunToPositionDone / reportResult --> zltSewingIdle
//         zltSewing                 (entry: start measurement)
//                                   evASLCommandFailed, evASLCommandTimeout --> ZLTSewingCancelled
//           startingMeasurement     evASLCommandDone / enable, read --> sewingActive
//                                   evASLMainDriveBlocked --> zltStoppingSewing
//                                   evASLStopSewing / clear, doStop --> stopping
//           sewingActive            evASLCommandDone / read; evASLFabricNotMoved --> sewingPassive
//                                   evASLStopSewing / clear, doStop --> stopping
//                                   evASLSetSecuringStitches / doStop --> stopping
//                                   evASLMainDriveBlocked / disable, stop --> zltStoppingSewing
//           sewingPassive           (switch-off timer while active) as sewingActive, and
//                                   evASLCommandDone --> sewingActive
//                                   evASLTimeElapsed / needle top, clear --> stopping
//           stopping                (entry: disable, stop measurement) results kept;
//                                   evASLOnRunToPositionDone, evASLMainDriveBlocked
//                                     --> zltStoppingSewing
//         zltStoppingSewing         (default: securing stitches when some are left and the drive
//                                   is not blocked) results kept
//           sewingSecuringStitches  evASLOnRunToPositionDone [none left] --> positioningNeedle
//                                   evASLStopSewing --> positioningNeedle
//                                   evASLMainDriveBlocked --> waitingForStopMeasurementExecution
//           positioningNeedle       (entry: doStop) evASLOnRunToPositionDone,
//                                   evASLMainDriveBlocked --> waitingForStopMeasurementExecution
//           waitingForStopMeasurementExecution
//                                   (entry: reset parameter; a result already in: stop at once)
//                                   result / kept, evASLStopSewing --> disablingSecurityCircuit
//           disablingSecurityCircuit (entry: move "USCT_BigWindow")
//                                   evASLOnRunToPositionDone, evASLMainDriveBlocked
//                                     / reportResult --> zltSewingIdle
//         ZLTSewingCancelled        (entry: doStop, disable, stop measurement) results kept;
//                                   evASLOnRunToPositionDone, evASLMainDriveBlocked
//                                     --> zltStoppingSewing
//       terminationPrepared
//
// Everything runs on the stitch-regulator subsystem's thread: the controller's and the bus
// client's calls, the message receivers (asynchronous) and the command results.
#pragma once

#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"
#include "stitch_regulator/ASL/CZltCommand.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"

#include <cstdint>
#include <string>

class OMState;

namespace ASL
{

class CCommandRunner;
class CGetSensorData;
class CStartMeasurement;
class CStopMeasurement;

class CSewWithZlt : public OMReactive,
                    public CZltCommand,
                    public IZLTFootCB,
                    public SERI::IComplexType,
                    public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                    public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                    public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                    public MSGI::CMsgTimer::CMsgTimerReceiver,
                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    static constexpr const char* CLASS_NAME = "ASL_CSewWithZlt";
    static constexpr const char* BIG_WINDOW = "USCT_BigWindow";
    static constexpr const char* NEEDLE_STOP_BOTTOM = "USC_NeedleStopBottom";
    static constexpr const char* NEEDLE_STOP_TOP = "USC_NeedleStopTop";
    static constexpr const char* ONE_SHOT = "ASL_OneShot";
    static constexpr const char* CONTINUOUS = "";
    static constexpr uint32_t STOP_SPEED = 100;
    // The longest switch-off time the message timer can count (65,535 ticks of 10 ms).
    static constexpr uint32_t SWITCH_OFF_TIME_MAX = 655350;

    struct SConfiguration
    {
        uint32_t switchOffTime = 8000;
        uint32_t securingStitches = 4;
        uint32_t securingStitchSpeed = 400;
    };

    // A null thread is a broken invariant.
    CSewWithZlt(OMThread* thread, CZLTReader& reader, CZLTWriter& writer);
    ~CSewWithZlt() override;

    void setCommandRunner(CCommandRunner* runner) { m_runner = runner; }
    void setSensorData(CGetSensorData* sensorData) { m_sensorData = sensorData; }
    void setStartMeasurement(CStartMeasurement* command) { m_startMeasurement = command; }
    void setStopMeasurement(CStopMeasurement* command) { m_stopMeasurement = command; }

    // Starts the behaviour; fails the step when it does not start.
    void start(const SYMI::CStepTokenPtr& token);
    void prepareTerminate(const SYMI::CStepTokenPtr& token);

    void stopSewing();
    void stopSewingWithPresserFootUp();
    void setNeedleStopDown(bool down) { m_needleStopDown = down; }
    bool isNeedleStopDown() const { return m_needleStopDown; }
    void setShotModeEnabled(bool on) { m_shotModeEnabled = on; }
    bool isShotModeEnabled() const { return m_shotModeEnabled; }
    void setInsertSecuringStitches(bool on);

    // ---- the stored configuration ----
    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    // Checks what was read; false with attribute, value and limit in error.
    bool checkConfiguration(std::string& error) const;
    SConfiguration& configuration() { return m_config; }
    const SConfiguration& configuration() const { return m_config; }

    // ---- the command part ----
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override;
    void onTimeout() override;

    // ---- the measurement commands' reports ----
    void applicationStarted() override;
    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void commandDoneBy(const CZltCommand& command) override;
    void commandFailedBy(const CZltCommand& command) override;
    void commandTimeoutBy(const CZltCommand& command) override;
    void fabricNotMoved() override;
    void modeIs(char mode) override;
    void pageSizeIs(unsigned char pageSize) override;

    void receive(const UMSI::CMsgUMSResult& message) override;
    using UMSI::CMsgUMSResult::CMsgUMSResultReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

    uint32_t getRemainingSecuringStitches() const { return m_remainingSecuringStitches; }

private:
    void buildStates();
    void post(OMEvent* event);
    uint32_t move(const char* window, bool softStop, uint32_t rotations, uint32_t speed);
    void doStop();
    void moveToNeedleStopTop();
    void sewOneShot();
    bool checkRemainingSecuringStitches();
    void resetInsertSecuringStitches();
    void startMeasurement();
    void readSensorData();
    void stopMeasurement();
    void disableSensorData();
    // Whether a result comes from the seam's measurement (its start or a sensor reading), or
    // from the stop measurement; results that name no command come from neither.
    bool isMeasuring(const CZltCommand* command) const;
    bool isStopMeasurement(const CZltCommand* command) const;
    // Keeps the result when the stop measurement reported it.
    void keepStopResult(const CZltCommand* command, uint8_t result);
    void reportResult();
    void reportDone();
    // The sub-state entering zltStoppingSewing leads to (may send the first securing stitch).
    OMState& stoppingDefault();

    SConfiguration m_config;
    uint16_t m_objectId = 0;

    bool m_mainDriveBlocked = false;
    bool m_needleStopDown = true;
    bool m_presserFootUp = false;
    uint32_t m_remainingSecuringStitches = 0;
    uint8_t m_stopResult = 0;
    bool m_shotModeEnabled = false;
    // Serial number of the last move sent, whose State 0 ends the move waited for.
    uint32_t m_lastMove = 0;
    bool m_moveSent = false;
    CCommandRunner* m_runner = nullptr;
    CGetSensorData* m_sensorData = nullptr;
    CStartMeasurement* m_startMeasurement = nullptr;
    CStopMeasurement* m_stopMeasurement = nullptr;
    OMState* m_sewingSecuringStitches = nullptr;
    OMState* m_waitingForStopMeasurement = nullptr;
};

} // namespace ASL
