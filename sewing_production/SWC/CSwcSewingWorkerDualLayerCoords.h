// The machine's sewing worker as the facade needs it until the stitch clock and the axes exist:
// it records every call in the sewing controller's call log, answers the checks, start-ups and
// preparations with success (each answer may be changed, for tests of the callers' failure
// paths) and reports fixed axes: needle position X over -4.5..4.5 mm in 180 steps, fabric feed
// X and Y over -5..5 mm in 1000 steps each.
//
// Made by the facade on the sewing controller thread.
#pragma once

#include "sewing_production/SWC/CSwcSewingWorker.h"

#include <array>
#include <optional>
#include <string>

namespace SWC
{

class CSwcConfiguration;
class ISewingController;

class CSwcSewingWorkerDualLayerCoords : public CSwcSewingWorker
{
public:
    // A null configuration or facade is a broken invariant.
    CSwcSewingWorkerDualLayerCoords(CSwcConfiguration* configuration,
                                    ISewingController* controller);

    void doResynchronize() override;
    void setPresserFootRecommendation(int value) override;
    bool doCollisionCheck() override;
    void doDisableAxisMoves() override;
    void doEnableAxisMoves() override;
    void doEnterSilentMode() override;
    void doExitSilentMode() override;
    void doForceProcessTrigger() override;
    bool doInitialize() override;
    bool doPrepareZLTFreeHandSewingMode() override;
    bool doPrepareZLTSewingMode() override;
    bool doPrepareSewingMode() override;
    bool doReadConfiguration() override;
    void doRegisterCB() override;
    void doRestartActuations() override;
    void doUnregisterCB() override;
    void doUpdateCurrentStitch(int parameterId, bool immediately) override;
    void doUpdatePresserFootPressure() override;
    void doUpdateThreadTension() override;
    void doUpdateUpperFeedY() override;
    void getFabricFeedXLimits(SAxisLimits& limits) override;
    void getFabricFeedYLimits(SAxisLimits& limits) override;
    void getNeedlePositionXLimits(SAxisLimits& limits) override;
    void handleRestartSegment() override;
    bool hasFabricFeedX() override;
    bool hasNeedleBarClutch() override;
    void setCombinationMode(bool on) override;
    void setCoordinateOption(int value) override;
    void setProcessTrigger(bool on) override;
    void doRefresh() override;
    void notifyScaleChanged(PARI::CParameterPtr parameter) override;
    void setBalanceActive(bool on) override;
    void setTieUpStrategy(int value) override;
    void selectPattern(int value) override;
    void leaveSewingMode() override;
    void insertSecuringStitchesOnThreadCutter() override;
    void insertTieUpStitches(int32_t count) override;
    void selectSewingMode() override;
    void setZLTInsertSecuringStitchesIsActive(bool on) override;
    void setMaxDifferenceCoords(const float (&ranges)[12], bool force) override;
    void setMyWaitForLMS(bool on) override;
    void setNeedleBarClutchState(bool on) override;
    void setThreadTensionStrategy(int value) override;
    void setThreadTensionStrategyDirectionalSewing(int value) override;
    void finishRewind() override;
    void beginRewind(bool flag) override;
    void valueFromLMSReceived() override;

    // The answers of the calls that report success.
    void setCollisionCheckAnswer(bool answer) { m_collisionCheck = answer; }
    void setInitializeAnswer(bool answer) { m_initialize = answer; }
    void setReadConfigurationAnswer(bool answer) { m_readConfiguration = answer; }
    void setPrepareAnswer(bool answer) { m_prepare = answer; }
    bool getProcessTrigger() const { return m_processTrigger; }
    // Another needle position X axis in place of the fixed one.
    void setNeedlePositionXLimits(const SAxisLimits& limits) { m_needleLimits = limits; }
    // The twelve values of the last setMaxDifferenceCoords, in its order.
    const std::array<float, 12>& getMaxDifferenceCoords() const { return m_maxDifferenceCoords; }

private:
    bool m_collisionCheck = true;
    bool m_initialize = true;
    bool m_readConfiguration = true;
    bool m_prepare = true;
    bool m_processTrigger = false;
    std::array<float, 12> m_maxDifferenceCoords{};
    std::optional<SAxisLimits> m_needleLimits;
};

} // namespace SWC
