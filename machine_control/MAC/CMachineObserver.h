// The machine's operating statistics: stitches and minutes of power-on and working time per run
// mode (sewing, embroidery, stitch regulator) and in total, and the maintenance stitch counts at
// the last lubrication and the last service. A stitch is counted each time the main shaft passes
// the window "MAC_Stitchcounter" (on the drive's thread, two atomic increments), a minute every
// 60 s on the machine controller's thread. The totals live in the EEPROM; the observer publishes
// them as parameters and takes the operator's reset of TAV_STITCHES_OVER_MAINTENANCE (252) and
// TAV_STITCHES_OVER_LUBRICATION (254) to 0 as change requests.
//
//     ROOT
//       Working (history)   timeout 60 s: count a minute, re-enter
//                           -- evMACDeInit (leave the window, power-down) --> Deinitialized
//         stopped           entry: store when more than 5 minutes were counted, publish
//                           -- evMACMotorStart --> running
//         running           -- evMACMotorStop --> stopped
//       Deinitialized       the only state it may be destroyed in
//
// Statistics are stored every sixth standing minute, at power-down and when termination is
// prepared, so no counted minute or stitch is lost at an ordinary exit.
#pragma once

#include "io/PDOI/IPowerDownCB.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "runtime/SYMI/ERunModes.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace MAC
{

class CMachineObserver : public OMReactive, public PDOI::IPowerDownCB
{
public:
    static constexpr const char* WINDOW_NAME = "MAC_Stitchcounter";
    static constexpr uint32_t MINUTE_MS = 60000;
    static constexpr int LUBRICATION_REFERENCE_WORD = 12;
    static constexpr int MAINTENANCE_REFERENCE_WORD = 11;

    // One run mode's (or the total) counts.
    struct SCounters
    {
        std::atomic<int32_t> stitches{0};
        int32_t powerOnMinutes = 0;
        int32_t workingMinutes = 0;
    };

    // A null thread is a broken invariant.
    explicit CMachineObserver(OMThread* thread);
    // Once started, outside Deinitialized a broken invariant.
    ~CMachineObserver() override;

    // Phases, called by the manager on the machine controller's thread.
    void initialize(SYMI::CStepTokenPtr token);
    void readConfiguration();
    void resolveRelations();
    void prepareTerminate(SYMI::CStepTokenPtr token);
    void setRunMode(SYMI::ERunModes runMode);

    // PDOI::IPowerDownCB.
    int getPowerDownOrder() override { return 5; }
    void onPowerDown() override {}
    void onPowerDownFinished() override { storeStatistics(); }

    // Message handlers.
    void onWindowReached(const std::string& windowName, bool inWindow);
    void onDriveState(int32_t state);
    void onChangeParameter(int id, const PARI::CParameterPtr& parameter);

    // sewing + stitch regulator + embroidery / 2.
    int32_t getMaintenanceStitches() const;
    const SCounters& getSewing() const { return m_sewing; }
    const SCounters& getEmbroidery() const { return m_embroidery; }
    const SCounters& getStitchRegulator() const { return m_stitchRegulator; }
    const SCounters& getTotal() const { return m_total; }
    int32_t getLubricationReference() const { return m_lubricationReference; }
    int32_t getMaintenanceReference() const { return m_maintenanceReference; }
    bool isRunning() const { return m_running; }
    bool isDeinitialized() const;
    // How often the statistics were written to the EEPROM.
    int getStoreCount() const { return m_storeCount; }

    // Publishes the twelve statistics parameters.
    void publish();
    void storeStatistics();

private:
    class CWindowReceiver;
    class CDriveReceiver;
    class CChangeReceiver;

    void buildStatechart();
    void post(OMEvent* event);
    void countMinute();

    SCounters m_sewing;
    SCounters m_embroidery;
    SCounters m_stitchRegulator;
    SCounters m_total;
    std::atomic<SCounters*> m_current{nullptr};
    bool m_running = false;
    int m_minutesSinceStore = 0;
    int32_t m_lubricationReference = 0;
    int32_t m_maintenanceReference = 0;
    int m_storeCount = 0;
    bool m_powerDownRegistered = false;

    std::unique_ptr<CWindowReceiver> m_windowReceiver;
    std::unique_ptr<CDriveReceiver> m_driveReceiver;
    std::unique_ptr<CChangeReceiver> m_changeReceiver;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_sender;
    OMState* m_deinitialized = nullptr;
};

} // namespace MAC
