// The controller of the stitch-regulator foot: owns every part of the subsystem (the two command
// runners, the foot reader and writer, the commands, the composite foot commands, the
// configuration, the bus client), keeps the serial link to the foot on "uartZlt" at 19200 baud,
// finds out whether a foot answers and which firmware it runs, initialises it and reads its
// service information, serves the sewing requests of the upper shaft control (one
// CMsgASLSewResult per request) and the service program's sensor test, and tells the machine
// whether a foot is installed (ZLT_PRESSER_FOOT_INSTALLED) and which stitch lengths it allows
// (CMsgASLRange). It never talks to the foot byte by byte: it queues commands and composite
// commands on its first runner with itself as the caller and reacts to their reports.
//
//     CASL_ROOT
//       CASL_working                  (entry: open the foot link)
//                                     evASLStartSewing / Result 1
//                                     evASLDoPrepareTerminate / prepare the parts' termination
//                                       --> CASL_terminationPrepared
//         CASL_checkAvailability      evASLModeIs / initialise, stop the timer --> initializing
//           CASL_applicationIsNotStarted  (entry: the availability poll, 1000 ms)
//                                     evASLTimeElapsed / mode query
//                                     evASLCommandTimeout / foot not available
//                                     evASLCommandFailed / initialise, stop timer --> initializing
//                                     evASLStartSewing / Result 1, check-foot box
//                                     evASLTestZltSensor, evASLDoEnterStitchRegulatorMode,
//                                     evASLStartZLTTest / check-foot box
//           CASL_checkAction          evASLdoStartDownload --> applicationIsNotStarted
//           CASL_applicationIsStarted
//             CASL_applicationIsStarted_idle  (entry: the mode poll, 200 ms; exit: stopped)
//                                     evASLTimeElapsed / mode query --> checkingAvailability
//                                     evASLStartSewing / switch-off, sewing part, lock
//                                       --> sewingWithZlt
//                                     evASLTestZltSensor / sensor test --> testingZLTSensor
//             CASL_checkingAvailability  evASLModeIs ['a'] / ask CMode --> idle
//                                     evASLModeIs [other], failed, timeout / initialise
//                                       --> initializing
//                                     evASLStartSewing / switch-off --> zltSewingRequested
//             CASL_zltSewingRequested evASLModeIs ['a'] / sewing part, lock --> sewingWithZlt
//                                     evASLModeIs [other], failed, timeout / Result 1, initialise
//                                       --> initializing
//                                     evASLStopSewing / Result 1 --> checkingAvailability
//         CASL_initializing           evASLApplicationStarted / available, service information
//                                       --> initializing
//                                     evASLCommandDone --> applicationIsStarted
//                                     evASLCommandFailed / not available --> checkAvailability
//                                     evASLDownloadIsNecessary [right after a download] /
//                                       update barred, remove-foot box --> checkAction
//                                     evASLDownloadIsNecessary [updateAllowed] / available
//                                       --> CASL_UpdatMode
//                                     evASLDownloadIsNecessary [else] / remove-foot box
//                                       --> checkAction
//           CASL_gettingInfo
//         CASL_sewingWithZlt          evASLCommandDone, failed, timeout / Result 1, unlock
//                                       --> applicationIsStarted
//           CASL_running              evASLStopSewing / stop the sewing part --> stopping
//           CASL_stopping
//         CASL_testingZLTSensor       evASLCommandDone --> applicationIsStarted
//                                     evASLCommandFailed / check-foot box --> applicationIsStarted
//           CASL_testingZLTSensor_running   evASLStartZLTTest / the test's startTest
//                                     evASLDoPrepareModeChange / stop the test --> _stopping
//           CASL_testingZLTSensor_stopping
//         CASL_UpdatMode              (the automatic firmware update; exit: no mode answer
//                                     awaited any more)
//                                     evASLCommandDone [update mode requested] / unlock and
//                                       previous mode --> startMode
//                                     evASLCommandDone [else] / initialise --> initializing
//                                     evASLDownloadFailed [update mode requested] / update
//                                       barred, unlock and previous mode --> startMode2
//                                     evASLDownloadFailed [else] / update barred
//                                       --> applicationIsNotStarted
//           CASL_state_188            (entry: the mode poll, 1000 ms; exit: stopped)
//                                     [update mode requested] / initialise --> init
//                                     [else, start requested, mode announced] / request 101
//                                       --> state_187
//                                     evASLTimeElapsed / mode query
//                                     evASLModeIs [Service run mode, service flag] / evASLDoStart
//                                     evASLDoStart [a foot sub-mode, mode announced] / request
//                                       101 --> state_187
//                                     evASLSystemModeChanged [a foot sub-mode, start requested]
//                                       / request 101 --> state_187
//                                     evASLCommandFailed, evASLCommandTimeout --> idle
//           CASL_state_187            evASLdoStartDownload / initialise --> init
//           CASL_init                 evASLDownloadIsNecessary / download --> downloading
//                                     evASLCommandFailed [resolution rejected] / download
//                                       --> downloading
//                                     evASLCommandFailed [else], evASLCommandTimeout --> idle
//                                     evASLApplicationStarted / evASLCommandDone --> downloading
//           CASL_idle                 (entry: evASLDownloadFailed)
//           CASL_downloadingUpdateZLTSoftware  evASLCommandTimeout / evASLDownloadFailed
//                                     evASLCommandFailed / update-failed box
//                                     evASLdoStartDownload / initialise --> init
//         CASL_startMode              evASLSystemModeChanged / unlocked, initialise
//                                       --> initializing
//         CASL_startMode2             evASLSystemModeChanged --> applicationIsNotStarted
//         CASL_serviceDownload        (entry: lock the system mode, download)
//                                     evASLCommandDone / Updated, unlock, initialise
//                                       --> initializing
//                                     evASLCommandFailed, evASLCommandTimeout / Failed, unlock,
//                                       table again, initialise --> initializing
//       CASL_terminationPrepared      (final)
//
// The update mode asks the machine controller for sub-mode 101 in the current run mode once
// the machine is in a foot sub-mode, locks the system mode when 101 is entered, lets the
// download replace the firmware and returns to the previous system mode, on success and on
// failure alike. A failed update bars the next one (the remove-foot box instead) until the foot
// has been reported unavailable. Sub-mode 101 is asked for only once the machine controller has
// announced the mode entered last: it refuses requests while its own change runs, and the start
// call of a new mode may come first. Three roads that would leave the foot unserved are closed: the
// remove-foot box answered 0 goes back to the availability poll as 1 does; a refusal of
// sub-mode 101 ends the update as a failure even when it does not come from sub-mode 101; and
// an initialisation that asks for the download again right after one completed (an image that
// does not change the application version the foot reports) ends as a failed update instead
// of downloading without end.
//
// The service program's firmware update (CMsgASLFirmwareUpdate, evASLDoServiceDownload) is
// served where the foot runs its application and nothing else is under way (idle) and where
// the automatic update waits for a foot sub-mode (state_188): the update table is read again,
// its image for the attached foot chosen (a newer application, else the one that fits the
// foot's bootloader and hardware) and the download queued in serviceDownload, with the system
// mode locked; the outcome goes back as one CMsgASLFirmwareUpdateResult, and the foot is then
// initialised again. A request that meets a mode query or an initialisation waits for idle
// (or is answered NoFoot when the foot is lost); anywhere else it is answered at once, NoFoot
// without a foot, Busy otherwise.
//
// The availability poll is started on every entry into applicationIsNotStarted (it is the
// default action of checkAvailability, and every road into that state starts it), so a road
// that enters checkAvailability towards another sub-state (checkAction, applicationIsStarted)
// never starts it. A sewing request that cannot be served is answered at once with Result 1;
// a request with a Command outside 0 to 3 too, with an error trace naming the value.
//
// Made by the manager on the stitch-regulator subsystem's thread ("ASL"), where its receivers,
// its timer, its parts and every call of the manager and of the bus client run.
#pragma once

#include "io/IOPI/CUartSettings.h"
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/CMsgMACUnlockAndChangeToPreviousSystemMode.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "stitch_regulator/ASL/IModeCB.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"
#include "stitch_regulator/ASLI/CMsgASLFirmwareUpdate.h"
#include "stitch_regulator/ASLI/CMsgASLFirmwareUpdateResult.h"
#include "stitch_regulator/ASLI/CMsgASLRange.h"
#include "stitch_regulator/ASLI/CMsgASLSew.h"
#include "stitch_regulator/ASLI/CMsgASLSewResult.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxResult.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace IOPI
{
class IUartDevice;
}

namespace ASL
{

class CASLMsgBusClient;
class CAslConfigurations;
class CCommand;
class CCommandRunner;
class CDownload;
class CFillBuffer;
class CGetChassisNumber;
class CGetLed;
class CGetMode;
class CGetPageSize;
class CGetProductionDate;
class CGetResolutionX;
class CGetResolutionY;
class CGetSensorData;
class CGetSerialNumber;
class CGetServiceInfo;
class CGetSurfaceQuality;
class CGetVersion;
class CGetXYData;
class CInitZltFoot;
class CMode;
class CPageWrite;
class CPositionNotification;
class CReadProgrammMemory;
class CSetAddress;
class CSetLed;
class CSewWithZlt;
class CStartApplication;
class CStartBootloaderMode;
class CStartMeasurement;
class CStopMeasurement;
class CTestZltSensor;
class CUartDeviceCB;
class CZLTReader;
class CZLTWriter;
class CZltVersions;

class CASL
    : public IZLTFootCB,
      public IModeCB,
      public ASLI::CMsgASLSew::CMsgASLSewReceiver,
      public ASLI::CMsgASLFirmwareUpdate::CMsgASLFirmwareUpdateReceiver,
      public TCSI::CObservableReactive,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver,
      public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver
{
public:
    static constexpr const char* UART_POINT = "uartZlt";
    static constexpr int32_t BAUD_RATE = 19200;
    static constexpr int POLL_PERIOD_MS = 1000;
    static constexpr int IDLE_POLL_PERIOD_MS = 200;
    // ZLT_PRESSER_FOOT_INSTALLED.
    static constexpr int FOOT_INSTALLED_ID = 248;
    // When the foot reports no Y resolution.
    static constexpr float DEFAULT_RESOLUTION = 0.9F;
    static constexpr int32_t CHECK_FOOT_BOX = 1;
    static constexpr int32_t REMOVE_FOOT_BOX = 1;
    static constexpr int32_t UPDATE_FAILED_BOX = 3;

    // A null mode statechart or thread is a broken invariant. Builds the states, then the parts.
    CASL(CMode* mode, OMThread* thread);
    ~CASL() override;

    // ---- the manager's calls ----
    // Every relation is evaluated; false names the first missing point in an error trace.
    bool resolveRelations();
    // Loads and checks the stored configuration, then the download's update table; false (traced)
    // when the configuration cannot be used.
    virtual bool readConfiguration();
    void initialize(const SYMI::CStepTokenPtr& token);
    virtual void start();
    void prepareModeChange(const SYMI::CStepTokenPtr& token);
    void prepareTerminate(const SYMI::CStepTokenPtr& token);
    void enterStitchRegulatorMode(const SYMI::CStepTokenPtr& token);
    void enterTestZltSensorMode(const SYMI::CStepTokenPtr& token);
    void startTimer(int ms);
    void stopTimer();
    void setRunMode(int runMode) { m_runMode = runMode; }
    void setRegulatorModeActive(bool on) { m_regulatorModeActive = on; }
    void setServiceModeActive(bool on) { m_serviceModeActive = on; }
    void setAutoUpdateSubMode(bool on) { m_autoUpdateSubMode = on; }

    // ---- the parts' calls ----
    virtual void setSwitchOffEnabled(bool on);
    virtual void stopSewing();
    // A service command of the bus client: one more step of the sensor test.
    void startZltTest();

    // ---- IZLTFootCB: reports of what the controller queued ----
    void applicationStarted() override;
    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void downloadIsNecessary() override;
    void modeIs(char mode) override;
    // Nothing the controller queues reports a page size: a broken invariant.
    void pageSizeIs(unsigned char pageSize) override;

    // ---- IModeCB ----
    void modeIsChanging() override {}
    void modeIsStitchRegulator() override;
    void modeIsTestZltSensor() override;

    // ---- messages ----
    using ASLI::CMsgASLSew::CMsgASLSewReceiver::receive;
    void receive(const ASLI::CMsgASLSew& message) override;
    using ASLI::CMsgASLFirmwareUpdate::CMsgASLFirmwareUpdateReceiver::receive;
    void receive(const ASLI::CMsgASLFirmwareUpdate& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;
    using MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver::receive;
    void receive(const MACI::CMsgMACSystemModeChanged& message) override;
    using MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver::receive;
    void receive(const MACI::CMsgMACRequestedSystemModeNotSet& message) override;
    using UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver::receive;
    void receive(const UICI::CMsgUICMessageBoxResult& message) override;

    // ---- state, read on the controller's thread or while it is idle ----
    bool isFootAvailable() const { return m_footAvailable; }
    bool isRegulatorModeActive() const { return m_regulatorModeActive; }
    bool isServiceModeActive() const { return m_serviceModeActive; }
    bool isAutoUpdateSubMode() const { return m_autoUpdateSubMode; }
    bool isStartRequested() const { return m_startRequested; }
    bool isSystemModeLocked() const { return m_systemModeLocked; }
    bool isUpdateAllowed() const { return m_updateAllowed; }
    bool isUpdateModeRequested() const { return m_updateModeRequested; }
    bool isModeChangeRequested() const { return m_modeChangeRequested; }
    int getRunMode() const { return m_runMode; }
    IOPI::IUartDevice* getUartDevice() const { return m_uartDevice; }
    CASLMsgBusClient& getBusClient() { return *m_busClient; }
    CDownload& getDownload() { return *m_download; }

    // The machine's teardown forgets what the process-wide first availability report and the
    // first opening of the link did, so that a later start in this process starts afresh.
    static void forgetProcessState();

private:
    void buildStates();
    void createParts();
    void post(OMEvent* event);

    void openFootLink();
    void setFootAvailable(bool available);
    void publishFootInstalled(bool installed);
    void sendRange();
    void sendSewResult();
    void showCheckFootMessage();
    void showRemoveFootMessage();
    void showUpdateFailedMessage();
    void lockSystemMode(bool lock);
    void unlockAndReturnToPreviousMode();
    void requestUpdateSubMode();
    void runGetMode();
    void runGetServiceInfo();
    void runInitZltFoot();
    void runDownload();
    // Reads the update table again and chooses the image for the attached foot; false when it
    // names none.
    bool chooseServiceImage();
    void answerServiceDownload(int32_t result);
    void runSewing();
    void startSensorTest(const SYMI::CStepTokenPtr& token);
    void stopSensorTest(const SYMI::CStepTokenPtr& token);
    void prepareTerminateParts(const SYMI::CStepTokenPtr& token);

    bool m_footAvailable = false;
    bool m_regulatorModeActive = false;
    bool m_serviceModeActive = false;
    bool m_startRequested = false;
    bool m_systemModeLocked = false;
    bool m_modeChangeRequested = false;
    int m_runMode = 0;
    int32_t m_messageBoxId = 0;
    // The box of m_messageBoxId is the remove-foot box (else the update-failed box).
    bool m_removeFootBox = false;
    // An update ended with the download done; the next initialisation tells whether it took.
    bool m_downloadCompleted = false;
    // The machine controller has announced the mode entered last (its change has ended).
    bool m_modeAnnounced = false;
    int32_t m_sewRequestId = 0;
    // The service program's firmware update request being served (active), and whether it
    // waits for idle (pending).
    int32_t m_serviceDownloadId = 0;
    bool m_serviceDownloadActive = false;
    bool m_serviceDownloadPending = false;
    bool m_updateAllowed = true;
    bool m_updateModeRequested = false;
    bool m_autoUpdateSubMode = false;
    int m_pollPeriodMs = POLL_PERIOD_MS;
    int m_idlePollPeriodMs = IDLE_POLL_PERIOD_MS;
    IOPI::IUartDevice* m_uartDevice = nullptr;
    IOPI::CUartSettings m_uartSettings;
    CMode* m_mode;

    ASLI::CMsgASLSewResult::CMsgASLSewResultSender m_sewResultSender;
    ASLI::CMsgASLFirmwareUpdateResult::CMsgASLFirmwareUpdateResultSender m_updateResultSender;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_parameterSender;
    ASLI::CMsgASLRange::CMsgASLRangeSender m_rangeSender;
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender m_boxSender;
    MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender m_lockSender;
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender m_changeModeSender;
    MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
        CMsgMACUnlockAndChangeToPreviousSystemModeSender m_unlockSender;

    // The parts, destroyed in the reverse order: the link (reader, writer) outlives everything
    // that uses it.
    std::unique_ptr<CZLTReader> m_reader;
    std::unique_ptr<CZLTWriter> m_writer;
    std::unique_ptr<CUartDeviceCB> m_uartCB;
    std::unique_ptr<CAslConfigurations> m_configuration;
    std::unique_ptr<CZltVersions> m_versions;
    std::unique_ptr<CStartApplication> m_startApplication;
    std::unique_ptr<CStartMeasurement> m_startMeasurement;
    std::unique_ptr<CGetMode> m_getMode;
    std::unique_ptr<CGetVersion> m_getVersion;
    std::unique_ptr<CGetPageSize> m_getPageSize;
    std::unique_ptr<CCommand> m_command;
    std::unique_ptr<CGetResolutionX> m_resolutionX;
    std::unique_ptr<CGetResolutionY> m_resolutionY;
    std::unique_ptr<CGetSurfaceQuality> m_surfaceQuality;
    std::unique_ptr<CGetXYData> m_getXYData;
    std::unique_ptr<CFillBuffer> m_fillBuffer;
    std::unique_ptr<CReadProgrammMemory> m_readProgramMemory;
    std::unique_ptr<CPageWrite> m_pageWrite;
    std::unique_ptr<CSetLed> m_setLed;
    std::unique_ptr<CGetLed> m_getLed;
    std::unique_ptr<CGetSerialNumber> m_serialNumber;
    std::unique_ptr<CGetProductionDate> m_productionDate;
    std::unique_ptr<CGetChassisNumber> m_chassisNumber;
    std::unique_ptr<CSetAddress> m_setAddress;
    std::unique_ptr<CStartBootloaderMode> m_startBootloader;
    std::unique_ptr<CStopMeasurement> m_stopMeasurement;
    std::unique_ptr<CGetSensorData> m_sensorData;
    std::unique_ptr<CPositionNotification> m_positions[3];
    std::unique_ptr<CDownload> m_download;
    std::unique_ptr<CInitZltFoot> m_initZltFoot;
    std::unique_ptr<CSewWithZlt> m_sewWithZlt;
    std::unique_ptr<CTestZltSensor> m_sensorTest;
    std::unique_ptr<CGetServiceInfo> m_serviceInfo;
    std::unique_ptr<CASLMsgBusClient> m_busClient;
    std::unique_ptr<CCommandRunner> m_runner1;
    std::unique_ptr<CCommandRunner> m_runner2;
};

} // namespace ASL
