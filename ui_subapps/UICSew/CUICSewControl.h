// The sewing control: which stitch pattern or combination the sewing controller works on. It
// holds the five storage catalogs of the sewing screens (the stitch listing of the chosen
// category, the personal program, the saved combinations, the pattern families and the utility
// patterns), follows the parameters, change requests, the upper shaft security and the main
// drive that bear on the selection, keeps the sewing history, and offers the services that the
// screens' models and actions call: choosing a category, finding a stitch by number or by key,
// the pattern selection type and the lock while the machine runs.
//
// What the catalog callback, the receivers and the services decide is posted to the control's
// own queue as the evUICSew events (UICSewEvents.h); the control's statechart takes them. In
// single mode a touched stitch replaces the combination; in combination mode it is inserted
// after the selected pattern, and the saved combinations are loaded, overwritten and deleted.
// Bus messages are sent only when the bus manager and its bus exist. A single-mode load that
// went out before the sewing controller listened (the two start in parallel) goes out again
// when the controller's first pictures show nothing loaded.
//
// The statechart (states named CUICSewControl_<name>; the outer ones are the bus handler's):
//
//     UIApp
//       uninitialized  initializing  uninitializing     the life cycle (IUIReactive)
//       ready                                  evUICIDispatchMsg: the bus message is handled
//         initialized                          evUICIStart / startThings --> started
//         started          (entered in combiMode when the mode is published so, else single)
//           singleMode     all patterns listed     evUICSewCombiMode --> combiMode
//             selectPattern (default)          a touch: family resolution; a reader: loaded
//             selectFamilyPattern              [PatternFamilies] the member's reader: loaded
//             savePattern                      [Personal] name, create, writer: saved
//           combiMode      combination patterns listed   evUICSewSingleMode --> singleMode
//             selectOrRemovePattern (default)  a touch: family resolution; a reader: inserted
//             waitCombinationChanged           the snapshot, or 800 ms --> selectOrRemovePattern
//             selectUtilityPattern             [Utility] the reader: inserted
//             combiMode_selectFamilyPattern    [PatternFamilies] the reader replaces the pattern
//             insertFamilyPattern              [PatternFamilies] the reader: inserted
//             loadOrOverwriteDelete            [MyCombination] escape, error --> selectOr...
//               loadNewCombination (default)  overwriteCombination  deleteCombination
//
// The catalog callback is linked to one catalog at a time: the one in brackets while its state
// is active, the stitch catalog otherwise. Touches and answers come only from the linked one.
//
// A reactive bus handler on the window thread; its receivers run there too. The searches by
// number and by key hold that thread while a storage device answers (every device answers).
// Terminating it ends its statechart and the framework deletes it on its thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"
#include "ui_utilities/UICUtil/CUIModelText.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace MSBI
{
class IMsg;
class IMsgBus;
} // namespace MSBI

namespace UIF
{
class CUIFSimpleTextProvider;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICSew
{

class CUICSewModelHistory;
class CUICSewStitchSnapshotCombination;
class evUICSewLoadCombination;

class CUICSewControl : public UICI::IUIReactiveAndMsgHandler,
                       public UICUtil::CUIStorageDeviceCatalog::ICatalogCB,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                       public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                       public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver
{
public:
    using CEntryHandle = SDDI::CEntryHandle;
    using CFolderHandle = SDDI::CFolderHandle;

    enum ECategory
    {
        eNone = 0,
        ePractical = 1,
        eDecorative = 2,
        eSewAlphabets = 3,
        eButtonhole = 4,
        eQuilt = 5,
        ePersonal = 6,
        eMyCombination = 7,
        eHistory = 8,
        eZLT = 9,
        eSrcFeedDogBalance = 10,
        eSrcDurationRun = 11,
        ePTFeedDogBalance = 12,
        ePTButtonhole = 13
    };

    static constexpr int kMaxCombinationPatterns = 70;
    // How long the machine must run before the selection screen shows it locked.
    static constexpr uint32_t kLockDelayMs = 600;
    static constexpr const char* kNoFreeSpace =
        "Not enough free Storage-Space! Can NOT save Design!";
    static constexpr const char* kNoFreeSpacePicture = "TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE";
    static constexpr const char* kUnknownNumber = "???";

    // The device a category shows, or null (0, 8 and numbers outside the table).
    static const char* getCategoryDevice(int category);

    // ---- models: each computes its value from the control; the control notifies them.

    class CModel : public UIF::CUIFValueModel
    {
    public:
        // A null control is a broken invariant (for every model and action below).
        explicit CModel(CUICSewControl* control);

    protected:
        CUICSewControl* m_control;
    };

    // 0 to 8: the control's selection type, 5 while locked; disabled while locked.
    class CModelPatternSelectionType : public CModel
    {
    public:
        using CModel::CModel;
        float getMaximum() override { return 8.0F; }
        float getMinimum() override { return 0.0F; }
        float getValue() override;
        void setValue(float value) override;
        bool isEnabled() override;
    };

    // 0 to 14: the category, 8 while the history view (type 7) shows; choosing one opens it.
    class CModelStitchCategory : public CModel
    {
    public:
        using CModel::CModel;
        float getMaximum() override { return 14.0F; }
        float getMinimum() override { return 0.0F; }
        float getValue() override;
        void setValue(float value) override;
        bool isEnabled() override;
    };

    class CModelIsCombiModified : public CModel
    {
    public:
        using CModel::CModel;
        float getMaximum() override { return 1.0F; }
        float getMinimum() override { return 0.0F; }
        float getValue() override;
    };

    class CModelIsPersonalStitchSelected : public CModel
    {
    public:
        using CModel::CModel;
        float getMaximum() override { return 1.0F; }
        float getMinimum() override { return 0.0F; }
        float getValue() override;
        bool isEnabled() override { return getValue() > 0.0F; }
    };

    // 0 to 2, its own number; other values are ignored.
    class CModelFileAction : public CModel
    {
    public:
        using CModel::CModel;
        float getMaximum() override { return 2.0F; }
        float getMinimum() override { return 0.0F; }
        float getValue() override { return static_cast<float>(m_action); }
        void setValue(float value) override;
        // Stores and notifies when it differs.
        void setFileAction(int action);

    private:
        int m_action = 0;
    };

    // A switch: a positive value toggles it, any other clears it; observers hear of both.
    class CModelTutorialIsActive : public CModel
    {
    public:
        using CModel::CModel;
        float getDefaultValue() override { return 0.0F; }
        float getMaximum() override { return 1.0F; }
        float getMinimum() override { return 0.0F; }
        float getValue() override { return m_active ? 1.0F : 0.0F; }
        void setValue(float value) override;

    private:
        bool m_active = false;
    };

    // The current pattern's combination number and thumbnail.
    class CModelSelectedStitch : public UIF::CUIFDefaultPresentationModel
    {
    public:
        explicit CModelSelectedStitch(CUICSewControl* control);
        ~CModelSelectedStitch() override;
        // Stores the entry, drops both providers and notifies.
        void setEntry(const CEntryHandle& entry);
        UIF::IUIFTextProvider* getTextProvider() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;

    private:
        void releaseProviders();

        CEntryHandle m_entry;
        UIF::CUIFSimpleTextProvider* m_textProvider = nullptr;
        UIF::CUIFStreamedBitmapProvider* m_bitmapProvider = nullptr;
        CUICSewControl* m_control;
    };

    // ---- actions and the number callback

    class CActionSelectStitchCategory : public UICI::IUIAction
    {
    public:
        CActionSelectStitchCategory(CUICSewControl* control, int category);
        void doExecute(int argument) override;
        int getCategory() const { return m_category; }

    private:
        CUICSewControl* m_control;
        int m_category;
    };

    class CActionSelectUtilityPattern : public UICI::IUIAction
    {
    public:
        CActionSelectUtilityPattern(CUICSewControl* control, int patternType);
        void doExecute(int argument) override;
        int getPatternType() const { return m_patternType; }

    private:
        CUICSewControl* m_control;
        int m_patternType;
    };

    // A finished number entry selects the stitch of that number.
    class CSelectPatternByNumberCB : public UICUtil::CUIModelText::ITextCB
    {
    public:
        explicit CSelectPatternByNumberCB(CUICSewControl* control);
        void onNumberFinished(float number) override;

    private:
        CUICSewControl* m_control;
    };

    // Turns the selection screen to its locked look only when the machine still runs 600 ms
    // after it started. On the control's thread.
    //
    //     ROOT
    //       stopped (default)     the start event --> started
    //       started               600 ms: the control's refreshLockedSelection --> stopped
    class CDriveStartDelayer : public OMReactive
    {
    public:
        CDriveStartDelayer(CUICSewControl* control, OMThread* thread);
        // Posts the start event; a refusal is a broken invariant.
        void start();

    private:
        CUICSewControl* m_control;
    };

    // On the thread (null: given later by setThread).
    explicit CUICSewControl(OMThread* thread = nullptr);
    ~CUICSewControl() override;

    const char* getName() const override { return "CUICSewControl"; }
    bool setThread(OMThread* thread) override;

    // The phases.
    bool createThings() override;
    void startThings() override;
    void terminateThings() override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;

    // ---- services

    // Chooses the category unless it is the one chosen; see the rules in the source.
    void selectStitchCategory(int category, bool force);
    // Shows the category's device in the stitch catalog (only while the callback is linked to
    // it); a key selects that entry once listed, notify loads it.
    void openStitchCategory(int category, const PARI::CParameterPtr& key, bool notify);
    // The typed number: searched in Practical, Buttonhole, Quilt and Decorative; "???" when none.
    // Virtual for the fabric advisor's tests.
    virtual bool selectPatternByNumber(int number);
    // As by number, then the Personal listing, then the alphabets. Virtual for the history's
    // tests.
    virtual bool selectStitchByKey(const PARI::CParameterPtr& key, bool notify);
    int getPatternSelectionType() const;
    void setPatternSelectionType(int type);
    int getPreviousSelectionType() const { return m_previousSelectionType; }
    bool isCombinationMode() const;
    bool isPersonalStitchSelected();
    void setCombiModified(bool modified);
    bool isCombiModified() const { return m_combiModified; }
    bool canAddPattern();
    // The listing condition of the stitch and Personal catalogs and the history.
    void setFilterParameter(const PARI::CParameterPtr& parameter);
    void setMaxHistoryItems(int count);
    void refreshLockedSelection();
    // New actions without a reference; their first holder owns them.
    CActionSelectStitchCategory* createSelectStitchCategoryAction(int category);
    CActionSelectUtilityPattern* createSelectUtilityPatternAction(int patternType);
    // The entry the statechart loaded in single mode: remembered, shown and pending for the
    // history.
    void setCurrentEntry(const CEntryHandle& entry);
    const CEntryHandle& getCurrentEntry() const { return m_currentEntry; }

    // Operations that post their event (a refusal is a broken invariant).
    void escape();
    void modeDeleteCombination();
    void modeLoadNewCombination();
    void modeOverwriteCombination();
    void removeAllPatterns();
    void removePattern();
    void removePatternFromPersonalProgram();
    void addPatternToHistory();
    void selectUtilityEntry(const PARI::CParameterPtr& parameter);
    // Refused with a bus message box when the linked device has no free space.
    void addPatternToPersonalProgram();

    // ---- getters

    UICUtil::CUIStorageDeviceCatalog* getCatalogStitches() const { return m_catalogStitches; }
    UICUtil::CUIStorageDeviceCatalog* getCatalogPersonal() const { return m_catalogPersonal; }
    UICUtil::CUIStorageDeviceCatalog* getCatalogMyCombination() const
    {
        return m_catalogMyCombination;
    }
    UICUtil::CUIStorageDeviceCatalog* getCatalogPatternFamilies() const
    {
        return m_catalogPatternFamilies;
    }
    UICUtil::CUIStorageDeviceCatalog* getCatalogUtility() const { return m_catalogUtility; }
    CModelFileAction* getModelFileAction() const { return m_modelFileAction; }
    CUICSewModelHistory* getModelHistory() const { return m_history; }
    CModelIsCombiModified* getModelIsCombiModified() const { return m_modelIsCombiModified; }
    CModelIsPersonalStitchSelected* getModelIsPersonalStitchSelected() const
    {
        return m_modelIsPersonalStitchSelected;
    }
    CModelPatternSelectionType* getModelPatternSelectionType() const
    {
        return m_modelPatternSelectionType;
    }
    CModelSelectedStitch* getModelSelectedStitch() const { return m_modelSelectedStitch; }
    CModelStitchCategory* getModelStitchCategory() const { return m_modelStitchCategory; }
    CUICSewStitchSnapshotCombination* getStitchSnapshotCombination() const { return m_snapshot; }
    UICUtil::CUIModelText* getModelText() const { return m_modelText; }
    UIF::CUIFValueModel* getModelTutorialIsActive() const { return m_modelTutorialIsActive; }
    int getStitchCategory() const { return m_stitchCategory; }
    bool isSelectionEnabled() const { return m_selectionEnabled; }
    bool isHistoryPending() const { return m_historyPending; }
    const PARI::CParameterPtr& getPatternFamily() const { return m_patternFamily; }
    const PARI::CParameterPtr& getPatternFamilyIndex() const { return m_patternFamilyIndex; }
    CDriveStartDelayer* getDriveStartDelayer() const { return m_driveStartDelayer; }

    // ---- the catalog callback
    void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override;
    void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override;
    void onCatalogError() override;
    void onCatalogSuccess() override;
    void onReaderOpened(const SDDI::CReaderHandle& reader, const CEntryHandle& entry) override;
    void onWriterOpened(const SDDI::CWriterHandle& writer, const CEntryHandle& entry) override;
    bool acceptFolder(const CFolderHandle& folder) override;
    void onFolderChanged(const CFolderHandle& folder) override;
    void onUniqueEntryName(const std::string& name) override;

    // ---- the receivers and the bus
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const PARI::CMsgPARChangeParameter& message) override;
    void receive(const USSI::CMsgUSSSet& message) override;
    void receive(const UMSI::CMsgUMSDriveState& message) override;
    void handle(MSBI::CMsgSewStitchSnapShot& message) override;

    // The first entry of the catalog's current listing whose property of the key's id equals
    // the key, without selecting it; empty when none.
    static CEntryHandle findEntryByProperty(UICUtil::CUIStorageDeviceCatalog* catalog,
                                            const PARI::CParameterPtr& key);

    // Sees every event the control takes, before its states do (window thread); for tests,
    // which record what the pages hand to the control. Empty: none.
    using EventObserver = std::function<void(const OMEvent&)>;
    void setEventObserver(EventObserver observer) { m_eventObserver = std::move(observer); }

protected:
    bool takeEvent(OMEvent& event) override;

    // Searches the key below the root of each category's device in turn; the first category
    // that holds it, or 0.
    virtual int findCategoryOfKey(const PARI::CParameterPtr& key,
                                  std::initializer_list<int> categories);

    // Thumbnails of the combination: three quarters of the machine screen's width by a ninth of
    // its height (the window root's, not the host window's).
    static void getThumbnailSize(int& width, int& height);

    static constexpr uint16_t kCombinationChangedTimeoutId = 1;
    static constexpr uint32_t kCombinationChangedTimeoutMs = 800;
    static constexpr int kMaxPersonalEntries = 100;
    static constexpr const char* kPersonalFull =
        "More than 100 Designs in Folder! Can NOT save Design!";
    static constexpr const char* kReadOnlyCombination =
        "Cant Overwrite Combination - it is read only!";
    // The message box that shows a thumbnail, and one that shows a text.
    static constexpr int kThumbnailBox = 7;
    static constexpr int kTextBox = 0;

private:
    void post(OMEvent* event) { postToSelf(event); }
    void buildSewingStates();
    // Links the callback to the catalog (unlinking the one linked).
    void link(UICUtil::CUIStorageDeviceCatalog* catalog);
    void resolveFamily(const CEntryHandle& entry, bool combination);
    int32_t getInsertPosition() const;
    // The message is made only when there is a bus to take it.
    void sendToController(const std::function<MSBI::IMsg*()>& make);
    // Sends the single-mode load and keeps its reader until the controller shows a pattern.
    void sendLoadNewCombination(const SDDI::CReaderHandle& reader);
    // A load sent before the controller listened is lost on the bus: the controller's first
    // notifications show nothing loaded, and the load goes out again (see the source).
    void repeatLostLoad(const MSBI::CMsgSewStitchSnapShot& message);
    void loadIntoCombination(const evUICSewLoadCombination& event);
    void saveCombinationInto(const CEntryHandle& entry);
    void deleteSavedCombination(const CEntryHandle& entry);
    void removeSelectedPattern();
    void removeAllPatternsAsked();
    void removeFromPersonalProgram();
    void enterSavePattern();
    void applyUpperFeedFilter(const PARI::CParameterPtr& upperFeed);
    bool isLinkedToStitches() const;
    // The message bus, or null (traced) while there is none.
    static MSBI::IMsgBus* findBus();

    PARI::CParameterPtr m_patternFamily;
    PARI::CParameterPtr m_patternFamilyIndex;
    CEntryHandle m_currentEntry;
    // The reader of the last single-mode load no snapshot has answered with a pattern yet.
    SDDI::CReaderHandle m_unansweredLoad;
    // How often that load went out again, and whether the controller has shown a pattern
    // since the control was activated.
    int m_loadRepeats = 0;
    bool m_controllerShowedPattern = false;
    int m_stitchCategory = eNone;
    bool m_combiModified = false;
    bool m_historyPending = true;
    bool m_categoryChosen = false;
    bool m_selectionEnabled = true;
    int m_maxCombinationPatterns = kMaxCombinationPatterns;
    int m_patternSelectionType = 1;
    // The device of the last family pattern touched, one per mode; empty: none yet.
    std::string m_familyDeviceSingle;
    std::string m_familyDeviceCombi;
    int m_previousSelectionType = 1;
    CDriveStartDelayer* m_driveStartDelayer = nullptr;

    // One reference held on each.
    CModelFileAction* m_modelFileAction = nullptr;
    CModelIsCombiModified* m_modelIsCombiModified = nullptr;
    CModelIsPersonalStitchSelected* m_modelIsPersonalStitchSelected = nullptr;
    CModelPatternSelectionType* m_modelPatternSelectionType = nullptr;
    CModelSelectedStitch* m_modelSelectedStitch = nullptr;
    CModelStitchCategory* m_modelStitchCategory = nullptr;
    CModelTutorialIsActive* m_modelTutorialIsActive = nullptr;
    CUICSewModelHistory* m_history = nullptr;
    CSelectPatternByNumberCB* m_numberCB = nullptr;

    // Owned by the thing container.
    CUICSewStitchSnapshotCombination* m_snapshot = nullptr;
    UICUtil::CUIModelText* m_modelText = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogMyCombination = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogStitches = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogPatternFamilies = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogPersonal = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogUtility = nullptr;
    EventObserver m_eventObserver;
};

} // namespace UICSew
