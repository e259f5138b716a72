// The sewing controller facade (see ISewingController): it owns the stitch production's objects
// (sewing worker, main drive, operations table with its in-operations, length-measurement
// callback, needle-position observer, the processor's two parameter observers), the combination
// starter, the function-chain securing, the bus client, the stitch snapshot, the pattern
// processor's error handler, the configuration, the public parameter set "SWC", the key code
// handler of the machine functions and the condition-item sender of "AdequateSewingTool".
// Most operations forward one call to the sewing worker or the main drive.
//
// Machine functions: the operator's keys reach four functions (segment change, back stepping,
// temporary break at the end of a pattern, function-chain securing) through the facade's key
// code handler. A function that is switched on has its callback(s) registered under its
// virtual function id(s) (1; 2 and 3; 12; 42); each callback triggers the in-operation of the
// operations table that carries the function out. The on/off flags are held once per process.
//
// Made by the mode changer on the sewing controller thread; every operation runs there. The
// facade has no thread, statechart or lock of its own: its only effects on other threads are
// the messages it sends (parameter changes, change requests, condition-item states).
#pragma once

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/ECCVConditionItem.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "sewing_control/SWC/ISewingController.h"

#include <functional>
#include <memory>
#include <vector>

namespace IOPI
{
class IDigitalOutput;
}

namespace PARI
{
class CPublicParamSetPacker;
}

namespace SWCI
{
class ISewingControllerMGR;
}

namespace VFM
{
class CKeyCodeHandler;
class IVirtualFunctionCB;
} // namespace VFM

namespace SWC
{

class ASwcObject;
class CControlInputCB;
class CStateOutputCB;
class CStitchManager;
class CSwcMsgBusClient;
class CSwcNeedlePositionXObserver;
class CSwcOperations;
class CSwcSewingWorker;
class CSwcMainDriveComposition;
class CSwcUSPErrorHandler;

class CSewingController : public ISewingController,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    // The virtual function ids of the machine functions.
    static constexpr int VF_SEGMENT_CHANGE = 1;
    static constexpr int VF_BACK_STEPPING_PRESSED = 2;
    static constexpr int VF_BACK_STEPPING_RELEASED = 3;
    static constexpr int VF_PATTERN_TEMPORARY_BREAK_AT_END = 12;
    static constexpr int VF_FUNCTION_CHAIN_SECURING = 42;

    // Sends a condition item's state only when it changes.
    class CSwcConditionItemStateChangedSender
        : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender
    {
    public:
        explicit CSwcConditionItemStateChangedSender(CCVI::ECCVConditionItem item)
            : m_conditionItem(item)
        {
        }
        void setFulfilled(bool on);
        bool isFulfilled() const { return m_fulfilled; }

    private:
        CCVI::ECCVConditionItem m_conditionItem;
        bool m_fulfilled = false;
    };

    // Makes the sewing worker in place of the machine's (tests hand in their own).
    using WorkerFactory = std::function<CSwcSewingWorker*(CSwcConfiguration*, CSewingController*)>;

    // Makes the owned objects in their order on the sewing controller thread; name names the
    // public parameter set. A null stitch manager or manager is a broken invariant.
    CSewingController(const std::string& name, CStitchManager* stitchManager,
                      SWCI::ISewingControllerMGR* manager, const WorkerFactory& makeWorker = {});
    // Switches the machine functions off while their objects exist, then deletes the owned
    // objects.
    ~CSewingController() override;

    CSewingController(const CSewingController&) = delete;
    CSewingController& operator=(const CSewingController&) = delete;

    void injectLMSValue(float lengthMm) override;
    bool installCombination(USP::AElementPtr combination) override;
    void publishParameter(PARI::CParameterPtr parameter) override;
    void resetBackStepping() override;
    void reservedOperationA() override {}
    void resynchronizeSewingWorker() override;
    void confirmReadyForStart(int value) override;
    void setConditionsForZLTMode() override;
    void setConditionsForFreeHandSewingMode() override;
    void setConditionsForServiceBalanceAdjustmentMode() override;
    void setConditionsForSewingMode() override;
    void prepareTerminate() override;
    void disableFunctionChainSecuring() override;
    void disableSingleModeSecuring() override;
    void disableStart() override;
    bool checkCollision() override;
    void disableCommandGeneration() override;
    void enableCommandGeneration() override;
    void enterSilentMode() override;
    bool stopZLTMode() override { return true; }
    void exitSilentMode() override;
    bool startBehavior() override;
    bool prepareZLTFreeHandSewingMode() override;
    bool prepareZLTSewingMode() override;
    void releaseSewingMode() override;
    bool prepareSewingMode() override;
    void setConditionsForThreadlessStitchingMode() override;
    void reservedOperationB() override {}
    bool readConfiguration() override;
    void registerMainDriveForZLT() override;
    void registerMainDriveForZLTFreeHandSewing() override;
    void registerMainDriveForRegularSewing() override;
    void revokeSpeedRestriction() override;
    void revokeConditionsForThreadlessStitchingMode() override;
    void setSpeedRestriction(int value) override;
    void unregisterMainDrive() override;
    void updateCurrentStitch(int value, bool flag) override;
    void updatePresserFootPressure() override;
    void updateThreadTension() override;
    void updateUpperFeedY() override;
    void enableFunctionChainSecuring() override;
    void enableSingleModeSecuring() override;
    void enableStartIfCombinationLoaded() override;
    void enterCombinationMode() override;
    void enterSingleMode() override;
    void notifyCombinationChanged() override;
    void forceProcessTrigger() override;
    bool getCurrentCombination(USP::AElementPtr& combination) override;
    void getCombinationTitle(std::string& title) override;
    void getPatternTitle(std::string& title) override;
    void getSegmentTitle(std::string& title) override;
    void checkStitchManager() override;
    CSwcCombinationStarter* getCombinationStarter() override { return m_starter; }
    CSwcConfiguration* getConfiguration() override { return m_configuration.get(); }
    CSwcFunctionChainSecuring* getFunctionChainSecuring() override { return m_functionChain; }
    CSwcLMSSensorCB* getLMSSensorCB() override { return m_lmsSensorCB; }
    CSwcMainDrive* getMainDrive() override { return m_mainDrive; }
    CSwcStitchSnapShot* getStitchSnapShot() override { return m_snapShot; }
    float getStoredValue() override { return m_storedValue; }
    bool getCommonPresserFootRecommendation(std::string& recommendation) override;
    void onStitchCommand(USP::CCommandPtr command, bool silent) override;
    bool hasFabricFeedX() override;
    bool hasNeedleBarClutch() override;
    bool hasSidewayMotion(bool currentPatternOnly) override;
    bool restartSegment() override;
    void publishTieUpStitchesOn() override;
    bool isCombinationMode() override;
    bool isImmediatelyBeforeStartRegistered() override
    {
        return m_immediatelyBeforeStartRegistered;
    }
    bool isInSewingMode() override;
    bool isMachineRunning() override;
    bool isMsgBusSubscribed() override;
    bool initializeProcessing() override;
    bool reselectCombination(USP::AElementPtr combination) override;
    void setStartCondition(bool fulfilled) override;
    void setCoordinateOption(int value) override;
    void notifyElementIndex() override {}
    void startSewing(int value) override;
    void onMachineStarted() override;
    void onMachineStopped() override;
    void reservedOperationD(std::pair<int, int>&, std::pair<int, int>&) override {}
    void updateProcessTrigger(bool force) override;
    void changePatternOffset(PARI::CParameterPtr parameter) override;
    void notifyPresserFootRecommendation(int value) override;
    void refreshSewingWorker() override;
    void applyScale(PARI::CParameterPtr parameter) override;
    void updateSidewayMotionAndBalance(bool force) override;
    void setTieUpStrategy(PARI::CParameterPtr strategy) override;
    void selectPattern(int value) override;
    void checkNeedleBarRange(double position) override;
    void setNeedleBarRangeCondition(bool fulfilled) override;
    void insertSecuringStitchesOnThreadCutterStarted() override;
    void overrideSecuringStitchesForFunctionChain() override;
    void overrideSecuringStitchesForImmediatelyBeforeThreadCutter() override;
    void restoreSingleModeSecuring() override;
    void registerImmediatelyBeforeStart() override;
    void enableTieUpStitchOperations(bool on) override;
    void leaveSewingMode() override;
    void applyTieUpStitches(int32_t count) override;
    void updateSnapshot(bool complete, int index) override;
    void clearStoredValue() override { setStoredValue(-1.0f); }
    void selectSewingMode() override;
    void revokeConditions() override;
    void reservedOperationE() override {}
    void reservedOperationF(int, int, int) override {}
    void rewindTo(int level) override;
    bool selectCombination(USP::AElementPtr combination) override;
    void rewindProcessor(int pattern, int segment, int action) override;
    void requestParameterChange(PARI::CParameterPtr parameter) override;
    void sendSnapshot() override;
    void setZLTInsertSecuringStitchesIsActive(bool on) override;
    void reservedOperationG(int) override {}
    bool setMaxDifferenceCoords(bool flag) override;
    void setMsgBusAllowed(bool allowed) override;
    void setStoredValue(float value) override { m_storedValue = value; }
    void setMyWaitForLMS(bool on) override;
    void setNeedleBarClutchState(bool on) override;
    void setThreadTensionStrategy(PARI::CParameterPtr strategy) override;
    void setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr strategy) override;
    void setTestPin1(bool on) override;
    void setTestPin2(bool on) override;
    void activateVFByParameter(int parameterId, bool on) override;
    void unregisterImmediatelyBeforeStart() override;
    void finishRewind() override;
    void beginRewind(bool flag) override;
    void valueFromLMSReceived() override;
    void suppressZltStitchLength(bool suppressed) override;
    void editAndValidateSelection() override;
    void setOrientation(PARI::CParameterPtr angle) override;
    void setNeedleBarClutchInvolved(bool involved) override;
    CStitchManager* getStitchManager() override { return m_stitchManager; }

    // The machine functions: on registers the function's callback(s) unless it is active, off
    // takes them out when it is. The temporary break at the end is not offered while a ZLT mode
    // is prepared; switching function-chain securing off cancels a running chain first.
    void activateVFBackSteppingPressedReleased(bool on);
    void activateVFFunctionChainSecuring(bool on);
    void activateVFPatternTemporaryBreakAtEnd(bool on);
    void activateVFSegmentChange(bool on);
    // Whether the function is on (process-wide).
    static bool isBackSteppingActive();
    static bool isFunctionChainSecuringActive();
    static bool isPatternTemporaryBreakAtEndActive();
    static bool isSegmentChangeActive();

    // Sets the parameter as control-link value in the processor (TEMP); false when refused.
    bool forceCombinationMode(PARI::CParameterPtr parameter);

    // What the facade owns, for its partners' tests.
    CSwcSewingWorker* getSewingWorker() const { return m_sewingWorker; }
    CSwcMainDriveComposition* getMainDriveComposition() const { return m_composition; }
    CSwcOperations* getOperations() const { return m_operations; }
    CSwcMsgBusClient* getMsgBusClient() const { return m_busClient; }
    VFM::CKeyCodeHandler* getKeyCodeHandler() const { return m_keyCodeHandler.get(); }
    PARI::CPublicParamSetPacker* getParameterSet() const { return m_parameterSet.get(); }
    const CSwcConditionItemStateChangedSender* getConditionSender() const
    {
        return m_conditionSender.get();
    }
    IOPI::IDigitalOutput* getTestPin1() const { return m_testPin1; }
    IOPI::IDigitalOutput* getTestPin2() const { return m_testPin2; }
    bool isZltModeActive() const { return m_zltModeActive; }

private:
    template <class T> T* own(T* object);
    // The digital output of that name when it is one and can be opened and activated, or null.
    static IOPI::IDigitalOutput* findTestPin(const std::string& name);
    enum class EPreparedMode
    {
        Sewing,
        ZltSewing,
        ZltFreeHandSewing
    };
    // Step 4 of every mode preparation: the ZLT flag and the machine functions of the mode.
    void prepareMachineFunctions(bool zlt);
    // The steps every mode preparation shares.
    bool prepareMode(EPreparedMode mode);
    // The sewing worker's axes as the processor's machine ranges, steps and resolutions.
    void publishMachineRanges();

    bool m_processorInitPending = true;
    bool m_zltModeActive = false;
    bool m_immediatelyBeforeStartRegistered = false;
    float m_storedValue = -1.0f;
    bool m_wasCombinationMode = false;
    std::vector<ASwcObject*> m_ownedObjects;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
    std::unique_ptr<CSwcConfiguration> m_configuration;
    std::unique_ptr<VFM::CKeyCodeHandler> m_keyCodeHandler;
    std::unique_ptr<CSwcConditionItemStateChangedSender> m_conditionSender;
    // Members of the owned list.
    CControlInputCB* m_controlInputCB = nullptr;
    CStateOutputCB* m_stateOutputCB = nullptr;
    CSwcCombinationStarter* m_starter = nullptr;
    CSwcFunctionChainSecuring* m_functionChain = nullptr;
    CSwcLMSSensorCB* m_lmsSensorCB = nullptr;
    CSwcMainDrive* m_mainDrive = nullptr;
    CSwcMainDriveComposition* m_composition = nullptr;
    CSwcMsgBusClient* m_busClient = nullptr;
    CSwcNeedlePositionXObserver* m_needleObserver = nullptr;
    CSwcOperations* m_operations = nullptr;
    CSwcSewingWorker* m_sewingWorker = nullptr;
    CSwcStitchSnapShot* m_snapShot = nullptr;
    CSwcUSPErrorHandler* m_errorHandler = nullptr;
    // Not owned.
    CStitchManager* m_stitchManager = nullptr;
    SWCI::ISewingControllerMGR* m_manager = nullptr;
    CControlInputCB* m_registeredControlInputCB = nullptr;
    CStateOutputCB* m_registeredStateOutputCB = nullptr;
    IOPI::IDigitalOutput* m_testPin1 = nullptr;
    IOPI::IDigitalOutput* m_testPin2 = nullptr;
    // The machine functions' callbacks, made by startBehavior.
    std::unique_ptr<VFM::IVirtualFunctionCB> m_vfBackSteppingPressed;
    std::unique_ptr<VFM::IVirtualFunctionCB> m_vfBackSteppingReleased;
    std::unique_ptr<VFM::IVirtualFunctionCB> m_vfFunctionChainSecuring;
    std::unique_ptr<VFM::IVirtualFunctionCB> m_vfPatternTemporaryBreakAtEnd;
    std::unique_ptr<VFM::IVirtualFunctionCB> m_vfSegmentChange;
};

} // namespace SWC
