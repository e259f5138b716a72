// The sewing worker: the strategy through which the sewing controller drives the stitch
// production (the clock of the stitches, the axes and their coordinates, the command supply).
// The facade holds it through this base; CSwcSewingWorkerDualLayerCoords is the machine's.
//
// Every operation has a body here: the ones a strategy must provide report a broken invariant,
// the others do nothing or answer false, so a strategy overrides only what it does.
//
// Runs on the sewing controller thread, except valueFromLMSReceived (see there).
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <cstdint>

namespace SWC
{

class CSwcConfiguration;
class ISewingController;

class CSwcSewingWorker : public ASwcObject
{
public:
    // One axis as the pattern processor's machine ranges need it, in the order the axis
    // answers: its travel as floats (largest and smallest negative, smallest and largest
    // positive), then the same as step counts. An axis that does not answer a query leaves the
    // field as the caller set it.
    struct SAxisLimits
    {
        float min = 0.0f;         // getMaxNegativeValue (float)
        float minStepLow = 0.0f;  // getMinNegativeValue (float)
        float minStepHigh = 0.0f; // getMinValue (float)
        float max = 0.0f;         // getMaxValue (float)
        int32_t indexLow = 0;     // getMaxNegativeValue (long)
        int32_t unusedA = 0;      // getMinNegativeValue (long)
        int32_t unusedB = 0;      // getMinValue (long)
        int32_t indexHigh = 0;    // getMaxValue (long)
    };

    // A null configuration or controller is a broken invariant.
    CSwcSewingWorker(CSwcConfiguration* configuration, ISewingController* controller);

    virtual void doAbortTieUpStitches() {}
    // Whether the needle may go where the next stitch puts it.
    virtual bool doCollisionCheck();
    virtual void doDisableAxisMoves() {}
    virtual void doEnableAxisMoves() {}
    virtual void doEnterSilentMode();
    virtual void doExitSilentMode();
    virtual void doForceProcessTrigger();
    virtual bool doInitialize() { return false; }
    virtual bool doPrepareZLTFreeHandSewingMode();
    virtual bool doPrepareZLTSewingMode();
    virtual bool doPrepareSewingMode();
    virtual bool doReadConfiguration() { return false; }
    virtual void doRegisterCB();
    virtual void doRestartActuations();
    virtual void doUnregisterCB();
    virtual void doUpdateCurrentStitch(int parameterId, bool immediately);
    virtual void doUpdatePresserFootPressure();
    virtual void doUpdateThreadTension();
    virtual void doUpdateUpperFeedY();
    virtual void getFabricFeedXLimits(SAxisLimits& /*limits*/) {}
    virtual void getFabricFeedYLimits(SAxisLimits& /*limits*/) {}
    virtual void getNeedlePositionXLimits(SAxisLimits& /*limits*/) {}
    virtual void handleRestartSegment();
    virtual bool hasFabricFeedX();
    virtual bool hasNeedleBarClutch();
    virtual void setCombinationMode(bool on) = 0;
    virtual void notifyOrientationChanged(PARI::CParameterPtr /*angle*/) {}
    virtual void setNeedleBarClutchInvolved(bool /*involved*/) {}
    virtual void restartCommandSupplier() {}
    virtual void notifyScaleChanged(PARI::CParameterPtr /*scale*/) {}
    virtual void setSidewayMotion(bool /*on*/) {}
    virtual void setTieUpStrategy(PARI::CParameterPtr /*strategy*/) {}
    virtual void suppressZltStitchLength(bool suppressed) = 0;
    virtual void saveNeedleBarClutchState() {}
    virtual void insertSecuringStitchesOnThreadCutter() {}
    // The count is passed on; the tie-up pattern decides how many stitches it has.
    virtual void insertTieUpStitches(int32_t /*count*/) {}
    virtual void restoreNeedleBarClutchState() {}
    virtual void setZLTInsertSecuringStitchesIsActive(bool on);
    // Stroke, lower and upper bound of needle position X and Y, fabric feed X and Y.
    virtual void setMaxDifferenceCoords(const float (&ranges)[12], bool force);
    virtual void setMyWaitForLMS(bool on);
    virtual void setNeedleBarClutchState(bool on);
    virtual void setThreadTensionStrategy(PARI::CParameterPtr /*strategy*/) {}
    virtual void setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr /*strategy*/) {}
    virtual void resumeSavedCommandGenerator() {}
    virtual void selectRegularCommandSupplier(bool /*keepCurrent*/) {}
    // A measured length arrived; may be called on the length measurement's thread.
    virtual void valueFromLMSReceived();

    // Kept for the facade's callers; the machine's strategy has nothing to do for them.
    virtual void doResynchronize() {}
    virtual void setPresserFootRecommendation(int /*value*/) {}
    virtual void setCoordinateOption(int /*value*/) {}
    virtual void setProcessTrigger(bool /*on*/) {}
    virtual void doRefresh() {}
    virtual void setBalanceActive(bool /*on*/) {}
    virtual void selectPattern(int /*value*/) {}
    virtual void leaveSewingMode() {}
    virtual void selectSewingMode() {}
    virtual void beginRewind(bool /*flag*/) {}
    virtual void finishRewind() {}

protected:
    CSwcConfiguration* getConfiguration() const { return m_configuration; }
    ISewingController* getController() const { return m_controller; }

private:
    CSwcConfiguration* m_configuration;
    ISewingController* m_controller;
};

} // namespace SWC
