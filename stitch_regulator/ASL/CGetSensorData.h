// Turns the foot's fabric-travel telegrams into moves of the main shaft while the machine sews
// with the foot, so that every stitch gets the stitch length the sewing controller asks for.
// Each run reads one telegram ('s', dx, dy as signed bytes; no request is written) within
// 400 ms:
//   - continuous mode: the filtered travel of the telegram sets the shaft's speed,
//     6,000,000 x filtered / (L x T) for the stitch length L (micrometres) and the telegram time
//     T ("TelegrammValid"), sent only when it changed by the hysteresis, capped at the highest
//     speed (then CMsgASLFabricMovedTooFast at once and every 11 telegrams);
//   - shot mode (when the operator enabled it and the fabric is slow): the needle-down phase
//     stops the shaft at the top, then each stitch length of travel makes one single stitch at
//     "ASL_OneShot"; a fast fabric hands back to continuous mode.
// The needle phase comes from the position notifications (0 up, 1 up over the fabric, 2 down).
// The caller hears commandDone, or fabricNotMoved when switch-off reporting is on and the
// telegram did not move the fabric.
//
// The configuration ("ASL_CGetSensorData") is checked once when read (checkConfiguration):
// filter lengths 1 to 20 (the ring), a positive finite telegram time, the lowest speed not above
// the highest. The stitch length is always clamped into the configured limits before use, and a
// run that starts without one starts from the minimum; every speed is clamped into the
// configured limits before it becomes an unsigned number. Not a statechart: everything runs on
// the stitch-regulator subsystem's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "serialisation/SERI/IComplexType.h"
#include "stitch_regulator/ASL/CZltCommand.h"
#include "stitch_regulator/ASL/IPositionNotificationCB.h"
#include "stitch_regulator/ASLI/CMsgASLFabricMovedTooFast.h"
#include "stitch_regulator/ASLI/CMsgASLSetStitchLength.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ASL
{

class CZltVersions;

class CGetSensorData : public CZltCommand,
                       public IPositionNotificationCB,
                       public SERI::IComplexType,
                       public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                       public ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthReceiver,
                       public ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender
{
public:
    static constexpr const char* CLASS_NAME = "ASL_CGetSensorData";
    static constexpr uint16_t RING_SIZE = 20;
    static constexpr int TIMEOUT_MS = 400;
    static constexpr uint32_t ONE_SHOT_SPEED = 400;
    static constexpr uint32_t STOP_SPEED = 100;
    static constexpr const char* NEEDLE_STOP_TOP = "USC_NeedleStopTop";
    static constexpr const char* ONE_SHOT = "ASL_OneShot";
    static constexpr const char* CONTINUOUS = "";

    // The stored configuration: the four attributes with a default have it, the others come
    // from the stored object only.
    struct SConfiguration
    {
        float boostStartOffsetBaseMode1 = 15.0F;
        float boostStartOffsetBaseMode2 = 15.0F;
        float boostStartOffsetDyn = 1.0F;
        float boostOffsetReduction = 0.0F;
        uint16_t filterLengthMode1 = 0;
        uint16_t filterLengthMode2 = 0;
        uint16_t boostStartStopDetect = 0;
        float baseResolution = 0.0F;
        float machineDelayTimeQuad = 0.0F;
        uint32_t speedSwitchToShotMode = 0;
        uint32_t speedSwitchToContMode = 0;
        uint32_t shotModeCutInTime = 0;
        float ssuSwitchOffSpeed = 0.0F;
        uint32_t maxSpeedMainDrive = 0;
        uint32_t minSpeedMainDrive = 0;
        int32_t movedTooFastBeeper = 0;
        uint32_t speedChangeHysteresis = 0;
        uint32_t sewingTimeout = 0;
        bool decelerationBreakOn = false;
        float telegramValid = 1.75F;
    };

    CGetSensorData(CZLTReader& reader, CZLTWriter& writer);

    void setVersions(CZltVersions* versions) { m_versions = versions; }
    // ZLT_Stitch_Length_Min and ZLT_Stitch_Length_Max of the stitch-regulator configuration,
    // checked there (1 <= min <= max); anything else is a broken invariant.
    void setStitchLengthLimits(uint32_t minimum, uint32_t maximum);

    // ---- the stored configuration ----
    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    // Checks what was just read (read: whether the read itself succeeded); false with the
    // reason (attribute, value and limit) in error.
    bool checkConfiguration(bool read, std::string& error) const;
    SConfiguration& configuration() { return m_config; }
    const SConfiguration& configuration() const { return m_config; }

    // ---- a run ----
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override { checkReply(); }
    void checkReply() override;
    void onPositionReached(uint16_t id) override { m_phase = id; }
    void receive(const ASLI::CMsgASLSetStitchLength& message) override;
    using ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthReceiver::receive;

    void enable() { m_enabled = true; }
    void disable();
    // At the start of every seam.
    void reset();
    void setShotModeEnabled(bool on);
    bool isShotModeEnabled() const { return m_shotModeEnabled; }
    void setSwitchOffEnabled(bool on) { m_switchOffEnabled = on; }
    void setStitchLength(uint32_t micrometres);

    // One telegram's evaluation: whether the fabric moved.
    bool processTelegram(int dx, int dy);
    // The filtered travel of one telegram (millimetres).
    float filter(int dx, int dy);
    // Commands the continuous speed.
    void doRunMainDrive(float speed);

    // The stitch length in use (micrometres), none before the first.
    std::optional<uint32_t> getStitchLength() const { return m_stitchLength; }
    float getStitchLengthSquared() const { return m_stitchLengthSquared; }
    bool isShotModeActive() const { return m_shotModeActive; }
    // The last speed sent, one value for the whole program.
    static uint32_t getLastRotation();

private:
    // The stitch length clamped into the limits.
    uint32_t clamped(uint32_t micrometres) const;
    // The thresholds and the largest travel of one telegram for the stitch length.
    void applyStitchLength(uint32_t micrometres);
    void move(const char* window, uint32_t rotations, uint32_t speed);

    SConfiguration m_config;
    uint16_t m_objectId = 0;

    float m_boostStep = 0.0F;
    uint16_t m_standstill = 0;
    float m_boost = 0.0F;
    float m_boostStartOffset = 0.0F;
    bool m_running = false;
    bool m_enabled = false;
    bool m_needleDownHandled = false;
    bool m_switchOffEnabled = false;
    bool m_lastResult = false;
    float m_ring[RING_SIZE] = {};
    uint16_t m_filterLength = 16;
    uint16_t m_ringIndex = 0;
    float m_maxTravel = 0.0F;
    float m_filtered = 0.0F;
    int32_t m_beepInterval = 10;
    int32_t m_beepCountdown = 0;
    uint16_t m_phase = 0;
    char m_reply[3] = {};
    bool m_shotModeActive = false;
    bool m_shotModeEnabled = false;
    float m_stitchLengthSquared = 0.0F;
    std::optional<uint32_t> m_stitchLength;
    float m_travelSquared = 0.0F;
    float m_sumX = 0.0F;
    float m_sumY = 0.0F;
    float m_continuousThreshold = 0.0F;
    float m_shotThreshold = 0.0F;
    uint32_t m_stitchLengthMin = 1;
    uint32_t m_stitchLengthMax = UINT32_MAX;
    CZltVersions* m_versions = nullptr;
    float m_rx2 = 0.0F;
    float m_ry2 = 0.0F;
};

} // namespace ASL
