// The machine's sewing worker: it owns the coordinate distributor and the clock generator and
// passes the sewing controller's calls on to them and to the axis registry. The distributor
// does each phase's work on the current stitch; the clock generator tells it when a phase
// begins, from the main shaft's trigger window.
//
// Made by the facade on the sewing controller thread; everything runs there, except
// valueFromLMSReceived, which only posts to the clock generator.
#pragma once

#include "sewing_production/SWC/CSwcSewingWorker.h"

class OMThread;

namespace SWC
{

class CStitchManager;
class CSwcClockGenerator;
class CSwcCoordDistributor;

class CSwcSewingWorkerDualLayerCoords : public CSwcSewingWorker
{
public:
    // A null configuration or controller is a broken invariant. The stitch manager hands the
    // distributor the utility patterns (none without one); the statecharts run on thread.
    CSwcSewingWorkerDualLayerCoords(CSwcConfiguration* configuration, ISewingController* controller,
                                    CStitchManager* stitchManager, OMThread* thread);
    // The clock generator goes first: it calls the distributor.
    ~CSwcSewingWorkerDualLayerCoords() override;
    CSwcSewingWorkerDualLayerCoords(const CSwcSewingWorkerDualLayerCoords&) = delete;
    CSwcSewingWorkerDualLayerCoords& operator=(const CSwcSewingWorkerDualLayerCoords&) = delete;

    void doAbortTieUpStitches() override;
    bool doCollisionCheck() override;
    void doDisableAxisMoves() override;
    void doEnableAxisMoves() override;
    void doEnterSilentMode() override;
    void doExitSilentMode() override;
    void doForceProcessTrigger() override;
    // Starts both statecharts, whatever the first answered; true when both started.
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
    void notifyOrientationChanged(PARI::CParameterPtr angle) override;
    void setNeedleBarClutchInvolved(bool involved) override;
    void restartCommandSupplier() override;
    void notifyScaleChanged(PARI::CParameterPtr scale) override;
    void setSidewayMotion(bool on) override;
    void setTieUpStrategy(PARI::CParameterPtr strategy) override;
    void suppressZltStitchLength(bool suppressed) override;
    void saveNeedleBarClutchState() override;
    void insertSecuringStitchesOnThreadCutter() override;
    void insertTieUpStitches(int32_t count) override;
    void restoreNeedleBarClutchState() override;
    void setZLTInsertSecuringStitchesIsActive(bool on) override;
    void setMaxDifferenceCoords(const float (&ranges)[12], bool force) override;
    void setMyWaitForLMS(bool on) override;
    void setNeedleBarClutchState(bool on) override;
    void setThreadTensionStrategy(PARI::CParameterPtr strategy) override;
    void setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr strategy) override;
    void resumeSavedCommandGenerator() override;
    void selectRegularCommandSupplier(bool keepCurrent) override;
    void valueFromLMSReceived() override;

    CSwcClockGenerator* getClockGenerator() const { return m_clockGenerator; }
    CSwcCoordDistributor* getCoordDistributor() const { return m_coordDistributor; }

private:
    CSwcClockGenerator* m_clockGenerator = nullptr;
    CSwcCoordDistributor* m_coordDistributor = nullptr;
};

} // namespace SWC
