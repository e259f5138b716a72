// The machine controller's manager ("MAC", priority 25): it owns the mode controller (the
// system's one mode master), the bus client, the start-up mode investigator, the machine
// observer, the run-mode-change callback and the maintenance watchdog, and drives them through
// the boot phases. When the system is initialised it publishes the software version and the
// memory sizes, switches message delivery on for the whole system and runs the start-up
// scripts; it relays the calibrate and post-calibrate phases to the scripts that wait for them
// (the step stays open while one holds the message's token), applies the stored rotary hook
// selection, and after the first run mode disposes of the investigator and runs the maintenance
// check. Every phase and every reactive object of the machine controller run on the manager's
// own "MAC" thread.
#pragma once

#include "machine_control/MAC/CModeController.h"
#include "machine_control/MACI/CMsgMACSystemDoCalibrate.h"
#include "machine_control/MACI/IMachineControllerMGR.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"

#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace MAC
{

class CChangeRunModeCB;
class CMachineObserver;
class CMaintenanceWatchDog;
class CMessageBusClient;
class CStartupModeInvestigator;

class CMachineControllerMGR : public MACI::IMachineControllerMGR
{
public:
    static constexpr unsigned PRIORITY = 25;
    static constexpr const char* STARTUP_SCRIPTS = "startupscripts.zip";

    // What onSystemInitialized publishes, worked out from what the platform reports.
    struct SSystemParameters
    {
        int32_t version = 0;     // TAV_SW_VERSION: major * 10000 + minor * 100 + build
        std::string versionText; // TAV_SW_VERSION_TEXT: "V<major>.<minor>.<build>"
        std::string bootloader;  // TAV_BOOTLOADER_VERSION
        int32_t flashSizeKB = 0; // TAV_FLASH_SIZE_KB
        int32_t ramSizeKB = 0;   // TAV_RAM_SIZE_KB
    };
    // The version record of the system manager, the file-access factory's boot loader text and
    // total space (bytes), and the heap total (bytes) as the operating-system services leave it
    // after a preset of 1 (0 counts as 1). Divisions by 1024 truncate.
    static SSystemParameters systemParameters(const CVersionInfo& version,
                                              const std::string& bootloader, float flashBytes,
                                              unsigned ramBytes);

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    // port: where the mode controller sends its requests; the process's system manager when
    // null (tests give their own).
    explicit CMachineControllerMGR(CModeController::ISystemManagerPort* port = nullptr);
    ~CMachineControllerMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    void doCalibrate(SYMI::CStepTokenPtr token) override;
    void doCreateSubSystem() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doPostCalibrate(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    bool doReadConfiguration() override;
    bool doResolveRelations() override;
    void doStart() override;
    void doTerminate() override;
    void onSystemInitialized() override;
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::CStepTokenPtr token) override;
    MACI::IMachineController* getMachineController() override;

    // The version published in place of the system manager's (tests).
    void setVersion(const CVersionInfo& version) { m_version = version; }

    // The parts, for tests and the in-process roads; null outside create .. terminate (the
    // investigator also after doStart disposed of it).
    CModeController* getModeController() const { return m_modeController; }
    CMessageBusClient* getBusClient() const { return m_busClient; }
    CStartupModeInvestigator* getInvestigator() const { return m_investigator; }
    CMachineObserver* getObserver() const { return m_observer; }
    CMaintenanceWatchDog* getWatchDog() const { return m_watchDog; }
    CChangeRunModeCB* getChangeRunModeCB() const { return m_changeRunModeCB; }

private:
    void publishSystemParameters();
    void deleteInvestigator();
    void release();

    CModeController::ISystemManagerPort* const m_port;
    std::optional<CVersionInfo> m_version;
    // Owned from doCreateSubSystem to doTerminate; each is deleted on the manager's thread.
    CChangeRunModeCB* m_changeRunModeCB = nullptr;
    CMachineObserver* m_observer = nullptr;
    CMaintenanceWatchDog* m_watchDog = nullptr;
    CMessageBusClient* m_busClient = nullptr;
    CModeController* m_modeController = nullptr;
    CStartupModeInvestigator* m_investigator = nullptr;
    // Made on the manager's thread, to which their messages belong.
    std::unique_ptr<MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender> m_calibrate;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_parameters;
};

} // namespace MAC
