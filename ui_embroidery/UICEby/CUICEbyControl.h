// The embroidery control of the embroidery sub-application: the statechart that runs the
// embroidery screen, the page it shows (published by the selector model the frame binds), the
// resume index of an interrupted stitch-out kept in the EEPROM, the small models the embroidery
// windows bind (stitch-out counters and times, tutorial, recalculation progress, basting and
// colour resequencing, the select-by-number text) and the program-wide calibrate-allowed model
// that the setup and service windows show too.
//
// Everything that can happen to the embroidery screen reaches the statechart as an evUICEby
// event posted to its own queue: touches through the actions (the post operations), the
// embroidery controller's stitching messages, bus messages (re-posted by the bus handler and
// dispatched while initialized), the hoop model's, the combined design's and the design
// catalog's callbacks. A refused post is a broken invariant.
//
//     ROOT
//       EbyControl                      evUICEbyTerminate: the statechart ends
//         uninitialized (default)       evUICEbyInitialize / initialise --> initialized
//         initialized                   evUICEbyDeInitialize / de-initialise --> uninitialized
//                                       evUICEbyDispatchMsg / the message dispatched here
//           waitingForStart (default)   evUICEbyStart / startThings --> EBYActivated
//           EBYActivated                (createDesign by default)
//             stitchOut ...             (calibration not allowed while inside)
//             createDesign ...          (calibration allowed; its default chosen on entry)
//
// The 54 states are built from one table; the branches' pages, timeouts and transitions hang
// on them by name. Window thread: the control is made there, its receivers deliver there and
// its statechart runs there (the bus handler alone is called on the bus thread, and only
// posts).
#pragma once

#include "embroidery/UEPI/IUepProgressCB.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "ui_embroidery/UICEby/IUIEbyDesignCB.h"
#include "ui_embroidery/UICEby/IUIEbyHoopCB.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIBehavior.h"
#include "ui_utilities/UICUtil/CUIModelText.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class OMEvent;
class OMState;
class OMThread;

namespace UEPI
{
class IUepStopWorkCB;
}

namespace UICEby
{

class CUICEbyCombinedDesign;
class CUICEbyDrawer;
class CUICEbyEndlessEby;
class CUICEbyModelHoop;

class CUICEbyControl : public UICI::IUIBehavior,
                       public MSBI::CMsgHandler,
                       public UICUtil::CUIStorageDeviceCatalog::ICatalogCB,
                       public IUIEbyHoopCB,
                       public IUIEbyDesignCB
{
public:
    // Enabled while a hoop calibration is allowed (not while a design is stitched out). One
    // instance for the program, made on the first getInstance and never released: references
    // taken on it change nothing.
    class CModelCalibrateAllowed : public UIF::CUIFDefaultPresentationModel
    {
    public:
        static CModelCalibrateAllowed* getInstance();

        bool isEnabled() override;
        void addRef() override {}
        void release() override {}

    private:
        CModelCalibrateAllowed() = default;
    };

    // Follows the number text: a typed number selects the catalog entry of that node index, the
    // finished entry chooses it. A null control is a broken invariant.
    class CSelectDesignByNumberCB : public UICUtil::CUIModelText::ITextCB
    {
    public:
        explicit CSelectDesignByNumberCB(CUICEbyControl* control);
        void onNumberChanged(float number) override;
        void onNumberFinished(float number) override;

    private:
        CUICEbyControl* m_control;
    };

    // A value model of the control whose text is built into its own buffer by update and read
    // in place through a provider made on first request. A null control is a broken invariant.
    class CModelCounter : public UIF::CUIFValueModel
    {
    public:
        UIF::IUIFTextProvider* getTextProvider() override;
        const char* getText() const { return m_text; }
        // Rebuilds the text and tells the observers.
        void update();

    protected:
        explicit CModelCounter(CUICEbyControl* control);
        virtual void buildText(char* text, size_t size) = 0;
        CUICEbyControl* m_control;

    private:
        char m_text[32] = {};
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_provider;
    };

    // The stitches skipped since the last reset; setting it asks the control to skip.
    class CModelSkipStitches : public CModelCounter
    {
    public:
        explicit CModelSkipStitches(CUICEbyControl* control) : CModelCounter(control) {}
        float getDefaultValue() override { return 0.0f; }
        float getValue() override;
        void setValue(float value) override;
        bool isHighlighted() override { return getValue() != 0.0f; }

    protected:
        void buildText(char* text, size_t size) override;
    };

    // The stitches of the whole set still to sew, as "<current + 1>/<total>".
    class CModelTotalRemainingStitches : public CModelCounter
    {
    public:
        explicit CModelTotalRemainingStitches(CUICEbyControl* control) : CModelCounter(control) {}
        float getMinimum() override { return 0.0f; }
        float getMaximum() override;
        float getValue() override;

    protected:
        void buildText(char* text, size_t size) override;
    };

    // The stitches of the stop layer at the needle still to sew, counted from its first stitch;
    // its pressed look takes the layer's thread colour.
    class CModelLayerRemainingStitches : public CModelCounter
    {
    public:
        explicit CModelLayerRemainingStitches(CUICEbyControl* control) : CModelCounter(control) {}
        float getMinimum() override { return 0.0f; }
        float getMaximum() override;
        float getValue() override;
        void prepareDraw(UIF::CUIFWidget* widget) override;

    protected:
        void buildText(char* text, size_t size) override;

    private:
        struct SLayer
        {
            int first = 0;
            int count = 0;
        };
        SLayer currentLayer();
    };

    // A remaining stitching time as "<n> min.", "<1 min." for none.
    class CModelRemainingTime : public UIF::CUIFSimpleTextPresentationModel
    {
    public:
        const char* getText() const { return m_text; }
        void update();

    protected:
        CModelRemainingTime(CUICEbyControl* control, int (CUICEbyControl::*minutes)() const);

    private:
        CUICEbyControl* m_control;
        int (CUICEbyControl::*m_minutes)() const;
        char m_text[32] = {};
    };
    class CModelTotalRemainingStitchingTime : public CModelRemainingTime
    {
    public:
        explicit CModelTotalRemainingStitchingTime(CUICEbyControl* control);
    };
    class CModelLayerRemainingStitchingTime : public CModelRemainingTime
    {
    public:
        explicit CModelLayerRemainingStitchingTime(CUICEbyControl* control);
    };

    // Whether the tutorial is shown; a value above 0 toggles it, any other switches it off.
    class CModelTutorialIsActive : public UIF::CUIFValueModel
    {
    public:
        explicit CModelTutorialIsActive(CUICEbyControl* control);
        float getDefaultValue() override { return 0.0f; }
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 1.0f; }
        float getValue() override;
        void setValue(float value) override;

    private:
        CUICEbyControl* m_control;
    };

    // The progress of a stitch recalculation in percent, and the handle that stops it. Its
    // end posts OK (done) or Escape (failed) to the control.
    class CModelRecalculateStitchesProgress : public UIF::CUIFValueModel,
                                              public UEPI::IUepProgressCB
    {
    public:
        explicit CModelRecalculateStitchesProgress(CUICEbyControl* control);
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 100.0f; }
        float getValue() override { return static_cast<float>(m_percent); }

        void progress(int percent) override;
        void finished(bool ok) override;
        // The running recalculation's stop handle (null: none runs).
        void setStopHandle(UEPI::IUepStopWorkCB* handle) { m_stopHandle = handle; }
        UEPI::IUepStopWorkCB* getStopHandle() const { return m_stopHandle; }
        // Stops the running recalculation; the handle stays until it reports its end.
        void abort();

    private:
        CUICEbyControl* m_control;
        int m_percent = 0;
        UEPI::IUepStopWorkCB* m_stopHandle = nullptr;
    };

    // The basting option (EBY_INSERT_BASTING_STITCHES: 0 none, 1 along the design, 2 along
    // the hoop): set through the parameter service, followed from its publications.
    class CModelAddBastingStitches
        : public UIF::CUIFValueModel,
          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        // On the window thread (its receiver belongs to it).
        explicit CModelAddBastingStitches(CUICEbyControl* control);
        float getDefaultValue() override { return 0.0f; }
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 2.0f; }
        float getValue() override;
        void setValue(float value) override;
        bool isHighlighted() override { return getValue() != 0.0f; }

        using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
        void receive(const PARI::CMsgPARParameterChanged& message) override;

    private:
        CUICEbyControl* m_control;
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_change;
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender m_save;
    };

    // The colour-resequencing option (EBY_RESEQUENCE_COLOR_LAYERS), shown only while the
    // designs' colour blocks can be brought together.
    class CModelResequenceColorLayers
        : public UIF::CUIFValueModel,
          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        // On the window thread (its receiver belongs to it).
        explicit CModelResequenceColorLayers(CUICEbyControl* control);
        float getDefaultValue() override { return 0.0f; }
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 1.0f; }
        float getValue() override;
        void setValue(float value) override;
        bool isHighlighted() override { return getValue() != 0.0f; }
        bool isVisible() override { return m_visible; }
        // Re-reads the visibility from the combined design; the value is ignored.
        void setDefaultValue(float value) override;

        using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
        void receive(const PARI::CMsgPARParameterChanged& message) override;

    private:
        CUICEbyControl* m_control;
        bool m_visible = true;
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_change;
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender m_save;
    };

    // What a stitching-stopped message of the embroidery controller leads to.
    enum class EStopAction
    {
        DesignFinished,
        LayerFinished,
        BeginSecured,
        StoppedByUser,
        ThreadBreakage,
        NextStitchOutOfHoop,
        // The user is asked whether the hoop goes to its exchange position.
        AskHoopExchange
    };

    // The highest page the embroidery window shows.
    static constexpr int kLastPage = 28;
    // The EEPROM header word that holds the stitch index an interrupted stitch-out resumes at.
    static constexpr int kResumeIndexWord = 14;
    // The bus message box of a design that cannot be saved.
    static constexpr const char* kNoStorageSpaceText =
        "Not enough free Storage-Space! Can NOT save Design!";
    static constexpr const char* kNoStorageSpaceKey = "TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE";
    // The help page of the box that asks whether the hoop goes to its exchange position.
    static constexpr const char* kHoopExchangePage = "htm://m2.htm";
    // The timeouts of the waiting states, in ms.
    static constexpr uint32_t kReadyToStartMs = 4000;
    static constexpr uint32_t kStitchOutNoHoopMs = 3000;
    static constexpr uint32_t kDetectingHoopMs = 45000;
    static constexpr uint32_t kSavingMs = 80000;
    static constexpr uint32_t kNoHoopMs = 3000;
    static constexpr uint32_t kDetectHoopMs = 30000;

    // The combined design (what an interrupted stitch-out is restored into, whose changes the
    // control follows) and the hoop model; each, when given, is held with one reference. The
    // sub-application gives both; a control without them leaves out what needs them.
    explicit CUICEbyControl(CUICEbyCombinedDesign* combinedDesign = nullptr,
                            CUICEbyModelHoop* hoop = nullptr);
    ~CUICEbyControl() override;

    // The program-wide flag the calibrate-allowed model shows, true at start; observers of the
    // model, once it is made, are told of every setting.
    static void setCalibrateAllowed(bool allowed);
    static bool isCalibrateAllowed();

    // The page model: the number of the page the embroidery window shows, 0 to kLastPage.
    UIF::CUIFValueModel* getSelectorModel() const { return m_selector.get(); }
    int getPage() const;
    // Stores the page; the page model's observers hear of it only when it changed.
    void setPage(int page);

    // Reason 0 or 1 ends the design on its last stop layer and a layer otherwise; a reason the
    // controller should never send (7 or more, or negative) is traced and taken as a stop by the
    // user.
    static EStopAction classifyStopReason(int reason, bool onLastStopLayer);

    // Things. createThings makes the number text (a child), its callback, the nine models and
    // the receivers, on the window thread; initialize and deInitialize post their events; the
    // statechart does the work.
    bool createThings() override;
    void initialize(UICI::CUIConfirmationPtr handle) override;
    void deInitialize(UICI::CUIConfirmationPtr handle) override;
    // Binds the statechart to the thread and starts its behaviour (it enters uninitialized).
    bool setThread(OMThread* thread) override;
    // Posts evUICEbyStart.
    void start() override;
    // Lets the models, the callbacks and the children go, then the control deletes itself.
    void terminate() override;

    // The bus handler: every message (bus id 11 is subscribed) is re-posted to the statechart.
    const char* getName() const override { return "UICEbyControl"; }
    void dispatchMsg(MSBI::IMsg& message) override;
    void handle(MSBI::CMsgEbyLoadStitchData& message) override;

    // The operations of the actions and models: each posts its event.
    void postAddBastingStitches(bool alongHoop);
    void postAddDesign();
    void postAdjustThreadTension();
    void postChangeStitchSettings();
    void postChangeThreadBrand();
    void postCheckDesignBottomLeft();
    void postCheckDesignBottomRight();
    void postCheckDesignOutline();
    void postCheckDesignTopLeft();
    void postCheckDesignTopRight();
    void postDeleteDesign();
    void postEditDesign();
    void postEndlessEbyFillHoop();
    void postEscape();
    void postMoveHoopToThreadingPosition();
    void postNewDesign();
    void postOK();
    void postRemoveBastingStitches();
    void postResequenceColorLayers(bool on);
    void postSaveDesign();
    void postSelectDesignByNumber();
    void postSelectTestDesign();
    void postSkipStitches(int count);
    void postStitchOut();
    void postUndoSkipStitches();

    // The embroidery controller's messages, as its receivers hand them on.
    void onStitchingStarted();
    void onStitchingStatus(int stitchIndex, int stopLayerIndex, int x, int y,
                           int remainingLayerTime, int remainingTotalTime);
    void onStitchingStopped(int reason);
    // A change of EBY_MOVE_HOOP_WHILE_EDITING (its TEMP value, inherited) while editing.
    void onMoveHoopWhileEditingChanged(const PARI::CParameterPtr& parameter);

    // The catalog's callbacks.
    void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override;
    void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override;
    void onCatalogError() override;
    void onReaderOpened(const SDDI::CReaderHandle& reader,
                        const SDDI::CEntryHandle& entry) override;
    void onWriterOpened(const SDDI::CWriterHandle& writer,
                        const SDDI::CEntryHandle& entry) override;
    // Entries numbered by their node index; "MyDesign" lists them by it, newest first.
    void onFolderChanged(const SDDI::CFolderHandle& folder) override;
    // The thumbnail of the entry's design, read through a reader of its own; empty when the
    // entry cannot be read or there is no combined design.
    PARI::CParameterPtr getEntryProperties(SDDI::ILogicDevice* device,
                                           const SDDI::CFolderHandle& folder,
                                           const SDDI::CEntryHandle& entry) override;
    void onUniqueEntryName(const std::string& name) override;

    // The hoop model's and the combined design's callbacks.
    void onHoopAttached() override;
    void onHoopMovingNotAllowed() override;
    void onNoHoopAttached() override;
    void onHoopPositionChanged() override;
    void onSelectedHoopChanged() override;
    // One evUICEbyDesignChanged stands for any number of changes until it is taken.
    void onDesignChanged(bool geometryChanged) override;
    void onCurrentStitchChanged(int previousStitch, int newStitch, int stitchDelta) override;
    // Only while a stitch-out is ready to stitch.
    void onCurrentStopLayerChanged(int previousStopLayer, int newStopLayer) override;

    // The hoop to the design's current position: moved there while the hoop moves with the
    // editing (EBY_MOVE_HOOP_WHILE_EDITING, true unless it says otherwise while editing), else
    // only taken as the hoop's position.
    void moveHoopToDesign();

    // Design creation (the createDesign branch). The design catalog's devices: the user's
    // designs (kept when the card is shown), the test designs, and the folder designs are saved
    // in (kept when the card is shown; without a catalog an Escape).
    void openUserDesigns();
    void openTestDesigns();
    void openMyDesignFolder();
    // The chosen design in place of the designs in the hoop; one that cannot be loaded sends the
    // user back to the new-design selection.
    void loadNewDesign(const SDDI::CReaderHandle& reader, const SDDI::CEntryHandle& entry);
    // The chosen design added to the designs in the hoop; one that cannot be loaded sends the
    // user back to the add selection.
    void addDesignFromCatalog(const SDDI::CReaderHandle& reader, const SDDI::CEntryHandle& entry);
    // Whether the catalog's device has room for the designs: as a new entry, or over the entry.
    // Refused with the bus message box and evUICEbyError.
    bool checkStorageSpace(const SDDI::CEntryHandle& overwritten);
    // The properties a saved design's entry gets: its thumbnail (BMP), its thread list, not
    // read-only.
    SDDI::CNodePropertySetHandle makeEntryProperties();
    // Asks with the entry's name and thumbnail, deletes it when confirmed; the selection goes.
    void deleteEntryAfterConfirmation(const SDDI::CEntryHandle& entry);
    // Saving over a chosen entry, or as a new one under a unique name.
    void overwriteDesign(const SDDI::CEntryHandle& entry);
    void saveDesignAsNew();
    // Writes the designs through the writer; a write that did not keep the design is traced
    // with the entry's name and reported with the bus message box.
    void writeDesign(const SDDI::CWriterHandle& writer, const SDDI::CEntryHandle& entry);
    enum class ECorner
    {
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };
    // The hoop to a corner of the selected design (of all designs with none selected).
    void moveHoopToCorner(ECorner corner);
    // The recalculation states: started on entry (page 21 while it runs; OK at once when
    // nothing needs recalculating), stopped on exit.
    void startRecalculation();
    void abortRecalculation();
    // The hoop view drawer (one reference held) and endless embroidery the states use.
    void setDrawer(CUICEbyDrawer* drawer);
    CUICEbyDrawer* getDrawer() const { return m_drawer.get(); }
    void setEndlessEby(CUICEbyEndlessEby* endless) { m_endless = endless; }

    // Stitch-out (the stitchOut branch). The permission to run is kept as last sent, so that
    // whoever withdraws it for a while (the go-to-stitch box) gives back the control's own.
    void sendRunningAllowed(bool allowed);
    bool isRunningAllowed() const { return m_runningAllowed; }
    // Entry and exit of readyToStitch: the snapshot saved, the options applied, the resume index
    // taken over, the stitch data sent and running allowed (no stitch inside the hoop: back to
    // editing); at the end running withdrawn, the end record sent and the designs as they were.
    void prepareStitchOut();
    void finishStitchOut();
    // A stitching status of the embroidery controller: a pending skip counted, the current
    // stitch, the hoop position (recorded only) and the remaining times follow it.
    void takeStitchingStatus(int stitchIndex, int x, int y, int remainingLayerTime,
                             int remainingTotalTime);
    // Skips count stitches (negative: back) to the nearest start stitch in that direction; the
    // count is taken when the controller reports the new position. Nothing while a skip move
    // is pending.
    void skipBy(int count);
    // Back to where the skipping began; nothing while a skip move is pending or none was made.
    void undoSkip();
    // The first start stitch of the selected stop layer, or of the next one in the direction of
    // the selection when that one has none inside the hoop; from stitch 0 beyond the ends.
    void goToStopLayer(int previousLayer, int newLayer);
    // After a stop before a stitch outside the hoop: on at the next stitch inside, else back to
    // editing.
    void goToNextStitchInHoop();
    // The designs changed while stopped: the hoop follows the current position, or the next
    // start stitch when that lies outside the hoop.
    void followDesignWhileStopped();
    // Basting added (along the hoop or around the designs) or removed, or the colour blocks
    // resequenced or restored, while stopped: the stitch data sent again from stitch 0.
    void changeBastingWhileStopped(bool add, bool alongHoop);
    void resequenceWhileStopped(bool on);
    // Border embroidery: the designs moved down so that the start reference lies where the end
    // reference was; leaving starts the next repeat from its first stop layer.
    void startBorderReference();
    void endBorderReference();
    // The hoop to the threading position (half the attached hoop's width) and back.
    void enterThreadingPosition();
    void leaveThreadingPosition();
    // The design is finished: running withdrawn, counters reset, the hoop to its exchange
    // position.
    void finishDesign();
    // Current stitch index and both remaining times 0.
    void resetCounters();
    void setDrawerMode(int mode);

    // The catalog entry whose node index is the number becomes the selection; with confirm it
    // is chosen, and the number text is cleared, or shows "???" when there is no such entry.
    void selectDesignByNumber(int number, bool confirm);

    // The counters and flags the models show.
    void setSkipCount(int count);
    void setCurrentStitchIndex(int index);
    void setTotalRemainingTime(int minutes);
    void setLayerRemainingTime(int minutes);
    void setTutorialActive(bool on);
    int getSkipCount() const { return m_skipCount; }
    bool isSkipMovePending() const { return m_skipMovePending; }
    int getCurrentStitchIndex() const { return m_currentStitchIndex; }
    int getTotalRemainingTime() const { return m_totalRemainingTime; }
    int getLayerRemainingTime() const { return m_layerRemainingTime; }
    bool isTutorialActive() const { return m_tutorialActive; }

    CUICEbyCombinedDesign* getCombinedDesign() const { return m_combinedDesign.get(); }
    CUICEbyModelHoop* getModelHoop() const { return m_hoop.get(); }
    CModelAddBastingStitches* getModelAddBastingStitches() const { return m_addBasting.get(); }
    CModelLayerRemainingStitches* getModelLayerRemainingStitches() const
    {
        return m_layerStitches.get();
    }
    CModelLayerRemainingStitchingTime* getModelLayerRemainingStitchingTime() const
    {
        return m_layerTime.get();
    }
    CModelRecalculateStitchesProgress* getModelRecalculateStitchesProgress() const
    {
        return m_progress.get();
    }
    CModelResequenceColorLayers* getModelResequenceColorLayers() const
    {
        return m_resequence.get();
    }
    CModelSkipStitches* getModelSkipStitches() const { return m_skip.get(); }
    CModelTotalRemainingStitches* getModelTotalRemainingStitches() const
    {
        return m_totalStitches.get();
    }
    CModelTotalRemainingStitchingTime* getModelTotalRemainingStitchingTime() const
    {
        return m_totalTime.get();
    }
    CModelTutorialIsActive* getModelTutorialIsActive() const { return m_tutorial.get(); }
    UICUtil::CUIModelText* getModelNumberText() const { return m_numberText.get(); }

    // Moves the statechart into the named state, entering its defaults (or its history) below
    // it, as a transition of the statechart does; on the statechart's thread.
    void enterState(const std::string& name);
    // The statechart's state of the name, null for none; the root is "ROOT".
    const OMState* findState(const std::string& name) const;
    // True while the named state is active.
    bool isInState(const std::string& name) const;
    // Called with every event the statechart takes (timeouts aside), before its states see it;
    // for the windows' tests and traces. On the statechart's thread.
    void setEventObserver(std::function<void(const OMEvent&)> observer);

    // -1 when no interrupted stitch-out is to be resumed.
    int getResumeIndex() const { return m_resumeIndex; }
    // Forgets the interrupted stitch-out, here and in the EEPROM.
    void clearResumeIndex();
    // Reads the resume index back from the EEPROM and restores the snapshot of the interrupted
    // stitch-out; true only when designs came back.
    bool checkResumeSnapshot();

private:
    class CStatechart;
    class CReceivers;

    // Queues the event for the statechart; a refusal is a broken invariant.
    void post(OMEvent* event);
    // The work of the initialise and de-initialise transitions.
    void initializeControl(const UICI::CUIConfirmationPtr& handle);
    void deInitializeControl(const UICI::CUIConfirmationPtr& handle);
    void updateTotalStitchModels();
    bool confirmEntry(const SDDI::CEntryHandle& entry);
    void setDrawerModeEditing();
    // The combined design when it can stitch (it has a hoop model), else null.
    CUICEbyCombinedDesign* stitchingDesign() const;
    // MSBI::CMsgEbyMoveHoopToAndSetStitchIndex with the position and index.
    static void sendMoveToStitch(int x, int y, int stitch);
    void restartStitchData();
    void clearCatalogSelection();
    // Lists only the entries that are not read-only (saving and deleting), or all.
    void filterWritableEntries(bool on);

    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_selector;
    UIF::TUIFRef<CUICEbyCombinedDesign> m_combinedDesign;
    UIF::TUIFRef<CUICEbyModelHoop> m_hoop;
    UIF::TUIFRef<CUICEbyDrawer> m_drawer;
    CUICEbyEndlessEby* m_endless = nullptr;
    int m_resumeIndex = -1;
    bool m_skipMovePending = false;
    bool m_runningAllowed = false;
    int m_skipCount = 0;
    int m_currentStitchIndex = 0;
    int m_totalRemainingTime = 0;
    int m_layerRemainingTime = 0;
    bool m_tutorialActive = false;
    bool m_callbacksRegistered = false;

    UIF::TUIFRef<UICUtil::CUIModelText> m_numberText;
    std::unique_ptr<CSelectDesignByNumberCB> m_numberCB;
    UIF::TUIFRef<CModelSkipStitches> m_skip;
    UIF::TUIFRef<CModelTotalRemainingStitchingTime> m_totalTime;
    UIF::TUIFRef<CModelLayerRemainingStitchingTime> m_layerTime;
    UIF::TUIFRef<CModelTotalRemainingStitches> m_totalStitches;
    UIF::TUIFRef<CModelLayerRemainingStitches> m_layerStitches;
    UIF::TUIFRef<CModelTutorialIsActive> m_tutorial;
    UIF::TUIFRef<CModelRecalculateStitchesProgress> m_progress;
    UIF::TUIFRef<CModelAddBastingStitches> m_addBasting;
    UIF::TUIFRef<CModelResequenceColorLayers> m_resequence;
    std::unique_ptr<CReceivers> m_receivers;
    std::unique_ptr<CStatechart> m_statechart;
};

} // namespace UICEby
