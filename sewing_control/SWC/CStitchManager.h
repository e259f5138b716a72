// The stitch manager: the source of the combination the sewing controller sews. It owns the two
// combination suppliers (single mode and combination mode) and knows which one is current,
// carries out the combination requests of the message bus through it, runs the connecting-
// stitch and elongation editors over the current combination, prepares the start of sewing and
// loads the utility patterns stitch production needs (securing, tie-up and connecting stitches)
// from the storage device "Utility".
//
// Its statechart tracks whether the operator edits the combination, and whether an element is
// selected, or the machine is ready to sew:
//
//     ROOT
//     └── working (shallow history)        evSwcPostProcessing: leave, post-process, come back
//         ├── sewing (default)             evSwcReadyToConfirmStartSewing: confirm (internal)
//         │     evSWCEnterEditing → editing; evSWCStartSewing → sewing (confirms the start)
//         └── editing (shallow history)    SwcQuitEditing → sewing
//             ├── selected (default)       evSWCSelectionInvalidated → deselected
//             │     evSWCStartSewing → sewing: rewind to the selection, machine started, confirm
//             └── deselected               evSWCSelectionValidated → selected
//                   evSWCStartSewing → sewing: rewind to the start, then as from selected
//
// The utility patterns are loaded synchronously on the sewing controller thread through a
// synchronous catalog of the device (which waits on the device's answers, errors included);
// each missing one is reported as CTAV_DataNotFound and looked for again on the next request.
//
// Made by the sewing controller manager; everything runs on the sewing controller thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"
#include "persistence/SDDI/SDDIHandles.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/IStitchManager.h"
#include "sewing_control/SWC/TSwcEvent.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace SWC
{

class CSewingController;
class CSwcCombinationSupplier;
class CSwcCombinationSupplierCombiMode;
class CSwcCombinationSupplierSingleMode;

// The stitch manager's own events.
SWC_EVENT(evSWCEnterEditing, 1)
SWC_EVENT(evSwcPostProcessing, 3)
SWC_EVENT(evSWCSelectionInvalidated, 4)
SWC_EVENT(evSWCSelectionValidated, 5)
SWC_EVENT(evSwcReadyToConfirmStartSewing, 6)

class evSWCStartSewing : public TSwcEvent<evSWCStartSewing, 2>
{
    CMEMORYPOOL_DECLARE(evSWCStartSewing)

public:
    evSWCStartSewing() = default;
    explicit evSWCStartSewing(int v) : value(v) {}
    int value = 0;
};

class CStitchManager : public TCSI::CObservableReactive,
                       public IStitchManager,
                       public CSWCHelper::IPostProcessingRequester
{
public:
    // The pattern types of the utility patterns.
    enum EPatternType : int32_t
    {
        SECURING = 31,
        SECURING_STITCH_DATA = 37,
        SECURING_ON_POSITION_STYLE = 38,
        SECURING_IN_LINE_STYLE = 39,
        TIE_UP_STITCHES_REGULAR = 43,
        CONNECTING_STITCH = 44,
        TIE_UP_STITCHES_STEP_STITCH = 48,
        TIE_UP_STITCHES_DECORATIVE_STITCH = 49,
        TIE_UP_STITCHES_BUTTONHOLE = 50
    };

    static constexpr const char* UTILITY_DEVICE = "Utility";
    static constexpr const char* UNKNOWN_DEVICE =
        "Loading Utility Stitch: Unknown Device - basic securing will be used instead";
    static constexpr const char* NO_CATALOG_ROOT =
        "Loading Utility Stitch: No Catalog-Root - basic securing will be used instead";
    static constexpr const char* READ_FAILED =
        "Securing Stitch not found - basic securing will be used instead";
    static constexpr const char* SECURING_STITCH_DATA_MISSING =
        "Securing Stitch Data not found - basic securing will be used instead";
    // The factory reset of the thread tension removes this parameter from the stored settings.
    static constexpr int32_t THREAD_TENSION_SETTING = 14;

    // Builds the statechart and both suppliers (the single-mode one current); the tree editor
    // must exist. The thread may be set later (setThread).
    explicit CStitchManager(OMThread* thread = nullptr);
    ~CStitchManager() override;
    CStitchManager(const CStitchManager&) = delete;
    CStitchManager& operator=(const CStitchManager&) = delete;

    bool startBehavior() override;
    // The facade (set by the mode changer; not owned).
    virtual void setController(CSewingController* controller) { itsCSewingController = controller; }

    // ---- modes ----
    virtual bool isCombinationMode() const { return combinationMode; }
    virtual void switchToCombinationMode(CSewingController* controller);
    virtual void switchToSingleMode(CSewingController* controller);
    // Lets the facade enter the current mode again.
    virtual void reapplyMode();
    // Whether the current supplier holds no combination.
    virtual bool isEmpty() const;
    CSwcCombinationSupplier* getCurrentSupplier() const { return itsCurrentSupplier; }
    CSwcCombinationSupplierSingleMode* getSingleModeSupplier() const
    {
        return itsSingleModeSupplier.get();
    }
    CSwcCombinationSupplierCombiMode* getCombiModeSupplier() const
    {
        return itsCombiModeSupplier.get();
    }

    // ---- editing and the start of sewing ----
    virtual void startSewing(int value);
    virtual void confirmReadyForStart(int value);
    // Posts evSWCEnterEditing unless one is queued.
    virtual void requestEditing();
    virtual void invalidateSelection();
    virtual void validateSelection();
    // Posts evSwcPostProcessing unless one is queued.
    void requestPostProcessing() override;
    void quitEditing() override;
    // Rewinds the processor to where its iterator stands and restarts from there.
    virtual void rewindToSelection();
    virtual void rewind(int pattern, int segment, int action);
    virtual void changePatternOffset(PARI::CParameterPtr parameter);
    virtual bool updateConnectingStitches(USP::AElementPtr combination);
    // Elongates the combination through the elongation editor; whether it changed.
    virtual bool applyElongation(USP::AElementPtr& combination);
    // True while the statechart is in editing.
    bool isEditing() const { return editing; }

    // ---- the bus operations ----
    virtual bool loadNewCombination(const SDDI::CReaderHandle& reader,
                                    CSewingController* controller);
    virtual void loadAndInsertCombination(const SDDI::CReaderHandle& reader, int position,
                                          CSewingController* controller);
    virtual void loadCombinationAndReplacePattern(const SDDI::CReaderHandle& reader, int position,
                                                  CSewingController* controller);
    virtual void removePatternFromCombination(int index, CSewingController* controller);
    // Clears the layer of the current pattern, keeping the pattern offsets X and Y set.
    virtual void resetStitchSettings(int layer);
    virtual void rewindToStart();
    virtual void saveCombination(const SDDI::CWriterHandle& writer);
    virtual void prepareSaveSettings();
    virtual void saveSettings();
    // Scopes 8 and 12 forget every stored setting, 16 the thread tension of every one.
    virtual void resetToFactory(int appScope);
    // Writes the current pattern as embroidery designs (the change to embroidery).
    virtual void exportSewingPattern();
    std::string getCombinationTitle() const;
    uint16_t getCombinationObjectId() const;

    // ---- utility patterns ----
    virtual void getUtilitySecuring(USP::AElementPtr& out);
    virtual void getSecuringOnPositionStyle(USP::AElementPtr& out);
    virtual void getSecuringInLineStyle(USP::AElementPtr& out);
    // Loaded afresh on every call.
    virtual void getSecuringStitchData(USP::AElementPtr& out);
    virtual void getTieUpRegular(USP::AElementPtr& out);
    virtual void getTieUpStepStitch(USP::AElementPtr& out);
    virtual void getTieUpDecorativeStitch(USP::AElementPtr& out);
    virtual void getTieUpButtonhole(USP::AElementPtr& out);
    // The first entry of the device whose SEW_PATTERN_TYPE is the type, read as a combination;
    // out empty (reported, except for an entry that is simply missing) when there is none.
    void loadUtilityPattern(USP::AElementPtr& out, const char* deviceName, int type);
    // Loads all eight cached utility patterns, reporting each that is missing.
    void loadUtilityPatterns();

    // ---- IStitchManager ----
    CSewingController* getSewingController() override { return itsCSewingController; }
    void createConnectingStitch(USP::AElementPtr& out) override;
    // A copy of the connecting stitch made ready to insert: no length of its own on its segment
    // and no offset change carried over from where it was taken.
    static void clearConnectingStitchCopy(USP::AElementPtr& copy);
    bool setCombination(USP::AElementPtr combination, CSewingController* controller) override;

protected:
    // For stand-ins of tests that replace every operation: neither statechart nor suppliers.
    struct WithoutSupply
    {
    };
    explicit CStitchManager(WithoutSupply);

private:
    void buildStatechart();
    void postProcess();
    // After leaving editing on a start: rewinds, tells the facade the machine started, confirms.
    void startFromEditing(bool fromStart);
    bool prepareRemovePattern(int index, int& second);
    static void report(const char* text);
    void loadCached(USP::AElementPtr& field, int type, const char* missingText);

    bool combinationMode = false;
    bool editing = false;
    bool itsHasSupply = true;
    SDDI::CReaderHandle itsLoadedReader;
    USP::AElementPtr itsConnectingStitch;
    USP::AElementPtr itsSecuringInLineStyle;
    USP::AElementPtr itsSecuringOnPositionStyle;
    USP::AElementPtr itsSecuring;
    USP::AElementPtr itsTieUpButtonhole;
    USP::AElementPtr itsTieUpDecorativeStitch;
    USP::AElementPtr itsTieUpRegular;
    USP::AElementPtr itsTieUpStepStitch;
    CSwcCombinationSupplier* itsCurrentSupplier = nullptr;
    std::unique_ptr<CSwcCombinationSupplierCombiMode> itsCombiModeSupplier;
    std::unique_ptr<CSwcCombinationSupplierSingleMode> itsSingleModeSupplier;
    CSewingController* itsCSewingController = nullptr;
    OMState* itsWorking = nullptr;
    OMState* itsSewing = nullptr;
};

} // namespace SWC
