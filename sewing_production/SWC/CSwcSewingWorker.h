// The sewing worker: the strategy through which the sewing controller drives the stitch
// production (the clock of the stitches, the axes and their coordinates, the command supply).
// The facade holds it through this base; CSwcSewingWorkerDualLayerCoords is the machine's.
//
// Runs on the sewing controller thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <cstdint>

namespace SWC
{

class CSwcSewingWorker : public ASwcObject
{
public:
    // One axis as the pattern processor's machine ranges need it: its travel, the smallest step
    // it makes, and the step indexes at both ends.
    struct SAxisLimits
    {
        float min = 0.0f;
        float minStepLow = 0.0f;
        float minStepHigh = 0.0f;
        float max = 0.0f;
        int32_t indexLow = 0;
        int32_t unusedA = 0;
        int32_t unusedB = 0;
        int32_t indexHigh = 0;
    };

    virtual void doResynchronize() = 0;
    virtual void setPresserFootRecommendation(int value) = 0;
    // Whether the needle may go where the next stitch puts it.
    virtual bool doCollisionCheck() = 0;
    virtual void doDisableAxisMoves() = 0;
    virtual void doEnableAxisMoves() = 0;
    virtual void doEnterSilentMode() = 0;
    virtual void doExitSilentMode() = 0;
    virtual void doForceProcessTrigger() = 0;
    virtual bool doInitialize() = 0;
    virtual bool doPrepareZLTFreeHandSewingMode() = 0;
    virtual bool doPrepareZLTSewingMode() = 0;
    virtual bool doPrepareSewingMode() = 0;
    virtual bool doReadConfiguration() = 0;
    virtual void doRegisterCB() = 0;
    virtual void doRestartActuations() = 0;
    virtual void doUnregisterCB() = 0;
    virtual void doUpdateCurrentStitch(int parameterId, bool immediately) = 0;
    virtual void doUpdatePresserFootPressure() = 0;
    virtual void doUpdateThreadTension() = 0;
    virtual void doUpdateUpperFeedY() = 0;
    virtual void getFabricFeedXLimits(SAxisLimits& limits) = 0;
    virtual void getFabricFeedYLimits(SAxisLimits& limits) = 0;
    virtual void getNeedlePositionXLimits(SAxisLimits& limits) = 0;
    virtual void handleRestartSegment() = 0;
    virtual bool hasFabricFeedX() = 0;
    virtual bool hasNeedleBarClutch() = 0;
    virtual void setCombinationMode(bool on) = 0;
    virtual void setCoordinateOption(int value) = 0;
    virtual void setProcessTrigger(bool on) = 0;
    virtual void doRefresh() = 0;
    virtual void notifyScaleChanged(PARI::CParameterPtr parameter) = 0;
    virtual void setBalanceActive(bool on) = 0;
    virtual void setTieUpStrategy(int value) = 0;
    virtual void selectPattern(int value) = 0;
    virtual void leaveSewingMode() = 0;
    virtual void insertSecuringStitchesOnThreadCutter() = 0;
    virtual void insertTieUpStitches(int32_t count) = 0;
    virtual void selectSewingMode() = 0;
    virtual void setZLTInsertSecuringStitchesIsActive(bool on) = 0;
    // Stroke, lower and upper bound of needle position X and Y, fabric feed X and Y.
    virtual void setMaxDifferenceCoords(const float (&ranges)[12], bool force) = 0;
    virtual void setMyWaitForLMS(bool on) = 0;
    virtual void setNeedleBarClutchState(bool on) = 0;
    virtual void setThreadTensionStrategy(int value) = 0;
    virtual void setThreadTensionStrategyDirectionalSewing(int value) = 0;
    virtual void finishRewind() = 0;
    virtual void beginRewind(bool flag) = 0;
    virtual void valueFromLMSReceived() = 0;
};

} // namespace SWC
