// The sewing controller facade: the one object through which the control half of the sewing
// controller (mode changer, sewing modes, stitch manager, suppliers, starter, snapshot, bus
// client, editors) and its stitch production (sewing worker, main drive, operations, callbacks)
// reach each other and the objects they own. Callers hold this interface, never the owned
// objects: they ask the facade for them (getMainDrive, getConfiguration ...) or call an
// operation that forwards to them.
//
// Every operation runs on the sewing controller thread. The operations are declared in the
// order of the facade's slots; the reserved ones do nothing and only keep that order.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"
#include "pattern_processor/USP/CCommand.h"

#include <cstdint>
#include <string>
#include <utility>

namespace SWC
{

class CSwcCombinationStarter;
class CSwcConfiguration;
class CSwcFunctionChainSecuring;
class CSwcLMSSensorCB;
class CSwcMainDrive;
class CSwcStitchSnapShot;
class CStitchManager;

class ISewingController
{
public:
    virtual ~ISewingController() = default;

    // Hands a length in millimetres to the length-measurement callback as sensor counts.
    virtual void injectLMSValue(float lengthMm) = 0;
    virtual bool installCombination(USP::AElementPtr combination) = 0;
    // Keeps the parameter for the bus client's next parameter notification (not null).
    virtual void publishParameter(PARI::CParameterPtr parameter) = 0;
    virtual void resetBackStepping() = 0;
    virtual void reservedOperationA() = 0;
    virtual void resynchronizeSewingWorker() = 0;
    virtual void confirmReadyForStart(int value) = 0;
    virtual void setConditionsForZLTMode() = 0;
    virtual void setConditionsForFreeHandSewingMode() = 0;
    virtual void setConditionsForServiceBalanceAdjustmentMode() = 0;
    virtual void setConditionsForSewingMode() = 0;
    virtual void prepareTerminate() = 0;
    virtual void disableFunctionChainSecuring() = 0;
    virtual void disableSingleModeSecuring() = 0;
    virtual void disableStart() = 0;
    virtual bool checkCollision() = 0;
    virtual void disableCommandGeneration() = 0;
    virtual void enableCommandGeneration() = 0;
    virtual void enterSilentMode() = 0;
    virtual bool stopZLTMode() = 0;
    virtual void exitSilentMode() = 0;
    virtual bool startBehavior() = 0;
    virtual bool prepareZLTFreeHandSewingMode() = 0;
    virtual bool prepareZLTSewingMode() = 0;
    virtual void releaseSewingMode() = 0;
    virtual bool prepareSewingMode() = 0;
    virtual void setConditionsForThreadlessStitchingMode() = 0;
    virtual void reservedOperationB() = 0;
    virtual bool readConfiguration() = 0;
    virtual void registerMainDriveForZLT() = 0;
    virtual void registerMainDriveForZLTFreeHandSewing() = 0;
    virtual void registerMainDriveForRegularSewing() = 0;
    virtual void revokeSpeedRestriction() = 0;
    virtual void revokeConditionsForThreadlessStitchingMode() = 0;
    virtual void setSpeedRestriction(int value) = 0;
    virtual void unregisterMainDrive() = 0;
    virtual void updateCurrentStitch(int value, bool flag) = 0;
    virtual void updatePresserFootPressure() = 0;
    virtual void updateThreadTension() = 0;
    virtual void updateUpperFeedY() = 0;
    virtual void enableFunctionChainSecuring() = 0;
    virtual void enableSingleModeSecuring() = 0;
    virtual void enableStartIfCombinationLoaded() = 0;
    virtual void enterCombinationMode() = 0;
    virtual void enterSingleMode() = 0;
    virtual void notifyCombinationChanged() = 0;
    virtual void forceProcessTrigger() = 0;
    virtual bool getCurrentCombination(USP::AElementPtr& combination) = 0;
    virtual void getCombinationTitle(std::string& title) = 0;
    virtual void getPatternTitle(std::string& title) = 0;
    virtual void getSegmentTitle(std::string& title) = 0;
    virtual void checkStitchManager() = 0;
    virtual CSwcCombinationStarter* getCombinationStarter() = 0;
    virtual CSwcConfiguration* getConfiguration() = 0;
    virtual CSwcFunctionChainSecuring* getFunctionChainSecuring() = 0;
    virtual CSwcLMSSensorCB* getLMSSensorCB() = 0;
    virtual CSwcMainDrive* getMainDrive() = 0;
    virtual CSwcStitchSnapShot* getStitchSnapShot() = 0;
    virtual float getStoredValue() = 0;
    virtual bool getCommonPresserFootRecommendation(std::string& recommendation) = 0;
    // Releases the stop and fading requests a stitch command carries to the main drive.
    virtual void onStitchCommand(USP::CCommandPtr command, bool silent) = 0;
    virtual bool hasFabricFeedX() = 0;
    virtual bool hasNeedleBarClutch() = 0;
    virtual bool hasSidewayMotion(bool currentPatternOnly) = 0;
    virtual bool restartSegment() = 0;
    virtual void publishTieUpStitchesOn() = 0;
    virtual bool isCombinationMode() = 0;
    virtual bool isImmediatelyBeforeStartRegistered() = 0;
    virtual bool isInSewingMode() = 0;
    virtual bool isMachineRunning() = 0;
    virtual bool isMsgBusSubscribed() = 0;
    virtual bool initializeProcessing() = 0;
    virtual bool reselectCombination(USP::AElementPtr combination) = 0;
    virtual void setStartCondition(bool fulfilled) = 0;
    virtual void setCoordinateOption(int value) = 0;
    virtual void notifyElementIndex() = 0;
    virtual void startSewing(int value) = 0;
    virtual void onMachineStarted() = 0;
    virtual void onMachineStopped() = 0;
    virtual void reservedOperationD(std::pair<int, int>& first, std::pair<int, int>& second) = 0;
    virtual void updateProcessTrigger(bool force) = 0;
    virtual void changePatternOffset(PARI::CParameterPtr parameter) = 0;
    virtual void notifyPresserFootRecommendation(int value) = 0;
    virtual void refreshSewingWorker() = 0;
    virtual void applyScale(PARI::CParameterPtr parameter) = 0;
    virtual void updateSidewayMotionAndBalance(bool force) = 0;
    // The strategy parameter as the pattern reports it; null selects the regular one.
    virtual void setTieUpStrategy(PARI::CParameterPtr strategy) = 0;
    virtual void selectPattern(int value) = 0;
    virtual void checkNeedleBarRange(double position) = 0;
    virtual void setNeedleBarRangeCondition(bool fulfilled) = 0;
    virtual void insertSecuringStitchesOnThreadCutterStarted() = 0;
    virtual void overrideSecuringStitchesForFunctionChain() = 0;
    virtual void overrideSecuringStitchesForImmediatelyBeforeThreadCutter() = 0;
    virtual void restoreSingleModeSecuring() = 0;
    virtual void registerImmediatelyBeforeStart() = 0;
    virtual void enableTieUpStitchOperations(bool on) = 0;
    virtual void leaveSewingMode() = 0;
    virtual void applyTieUpStitches(int32_t count) = 0;
    virtual void updateSnapshot(bool complete, int index) = 0;
    virtual void clearStoredValue() = 0;
    virtual void selectSewingMode() = 0;
    virtual void revokeConditions() = 0;
    virtual void reservedOperationE() = 0;
    virtual void reservedOperationF(int, int, int) = 0;
    // 0 the start of the combination, 1 the current pattern, 2 segment, 3 action.
    virtual void rewindTo(int level) = 0;
    virtual bool selectCombination(USP::AElementPtr combination) = 0;
    virtual void rewindProcessor(int pattern, int segment, int action) = 0;
    virtual void requestParameterChange(PARI::CParameterPtr parameter) = 0;
    virtual void sendSnapshot() = 0;
    virtual void setZLTInsertSecuringStitchesIsActive(bool on) = 0;
    virtual void reservedOperationG(int) = 0;
    virtual bool setMaxDifferenceCoords(bool flag) = 0;
    virtual void setMsgBusAllowed(bool allowed) = 0;
    // -1 means no value.
    virtual void setStoredValue(float value) = 0;
    virtual void setMyWaitForLMS(bool on) = 0;
    virtual void setNeedleBarClutchState(bool on) = 0;
    // The strategy parameters as the pattern reports them; null selects none.
    virtual void setThreadTensionStrategy(PARI::CParameterPtr strategy) = 0;
    virtual void setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr strategy) = 0;
    virtual void setTestPin1(bool on) = 0;
    virtual void setTestPin2(bool on) = 0;
    // Switches the machine function of SEW_SEGMENT_CHANGE, SEW_PATTERN_TEMPORARY_BREAK_AT_END or
    // SEW_BACK_STEPPING on or off; other ids do nothing.
    virtual void activateVFByParameter(int parameterId, bool on) = 0;
    virtual void unregisterImmediatelyBeforeStart() = 0;
    virtual void finishRewind() = 0;
    virtual void beginRewind(bool flag) = 0;
    virtual void valueFromLMSReceived() = 0;

    // What the sewing-function operations ask of the sewing worker and the stitch manager.
    virtual void suppressZltStitchLength(bool suppressed) = 0;
    // The stitch manager enters editing and then takes the selection as validated.
    virtual void editAndValidateSelection() = 0;
    // What the pattern-geometry out-operations hand on: the orientation angle to the current
    // directional-sewing strategy, whether the needle-bar clutch is involved (true also when
    // the pattern is oriented or skips stitches), and the stitch manager they ask for
    // post-processing (null while the controller has none).
    virtual void setOrientation(PARI::CParameterPtr angle) = 0;
    virtual void setNeedleBarClutchInvolved(bool involved) = 0;
    virtual CStitchManager* getStitchManager() = 0;
};

} // namespace SWC
