// The service and lubrication reminders. Once per start (check, at doStart) it compares the
// maintenance stitches since the last service and since the last lubrication, as the machine
// observer last published them, with the configured intervals; when one is due it publishes how
// far it is overdue (TAV_STITCHES_OVER_MAINTENANCE or TAV_STITCHES_OVER_LUBRICATION), which the
// user interface shows as a reminder. The warning counts are stored with the configuration, so
// a reminder comes on a limited number of starts per interval step: with the defaults on three
// starts past 2000000 stitches, then again past 4000000, and on every start beyond 6000000.
// At most one reminder per start, the service reminder first.
//
// Stored as "MAC_CMaintenanceWatchDog" through the persistence subsystem. Warning limits below 1
// are refused at load (they divide): the default takes their place and the error names the
// attribute. Runs on the machine controller's thread.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>

namespace MAC
{

class CMaintenanceWatchDog : public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "MAC_CMaintenanceWatchDog";
    static constexpr int OVER_MAINTENANCE_ID = 252;  // TAV_STITCHES_OVER_MAINTENANCE
    static constexpr int OVER_LUBRICATION_ID = 254;  // TAV_STITCHES_OVER_LUBRICATION
    static constexpr int SINCE_LUBRICATION_ID = 490; // TAV_STITCHES_SINCE_LAST_LUBRICATION
    static constexpr int SINCE_MAINTENANCE_ID = 491; // TAV_STITCHES_SINCE_LAST_MAINTENANCE

    struct SSettings
    {
        uint32_t lubricationStitchInterval = 180000;
        uint32_t lubricationWarningCount = 0;
        uint32_t lubricationWarningLimit = 3;
        uint32_t serviceStitchInterval = 2000000;
        uint32_t serviceWarningCount = 0;
        uint32_t serviceWarningLimit = 3;
    };

    CMaintenanceWatchDog();

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}

    // Loads the stored settings (read-configuration phase); false when nothing was loaded.
    bool load();
    // The reminder check; runs once per watchdog, later calls do nothing.
    void check();
    // Stores the watchdog and waits until it is stored; false when it was not.
    bool store();

    const SSettings& getSettings() const { return m_settings; }
    void setSettings(const SSettings& settings) { m_settings = settings; }
    bool isCheckDone() const { return m_checkDone; }
    // How often the watchdog was stored (by check).
    int getStoreCount() const { return m_storeCount; }

private:
    // Puts the default in place of a warning limit below 1.
    void checkLimits();
    void publish(int id, int32_t value);

    SSettings m_settings;
    bool m_checkDone = false;
    int m_storeCount = 0;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_sender;
};

} // namespace MAC
