// The user interface's view of one storage device and its catalog of folders and entries (stitch
// patterns, combinations, designs). It is at once a statechart on its owner's thread (the window
// thread) that acquires a device by name, follows its activation and passivation, opens its
// catalog and runs one storage operation at a time; a value model whose value is the selected
// item of the current folder's listing and whose items are presentation models of the listed
// nodes; and a behaviour that takes part in its owner's phases.
//
// Every storage request is asynchronous: the catalog passes it to the device with its client
// callback, the device answers on the "SDD" thread and the callback posts the answer back as an
// event. The outcome of each operation goes to the owner's ICatalogCB: onCatalogSuccess, the
// reader, writer or name asked for, or onCatalogError. Every failure, a refused request and an
// operation abandoned by a passivation or a new acquisition included, ends in onCatalogError,
// so an owner that waits for an answer always gets one.
//
//     ROOT
//       StorageDevice                     evUICUtilTerminate: the statechart ends
//         uninitialized (default)         evUICUtilInitialize --> initialized
//         initialized                     evUICUtilDeinitialize --> uninitialized
//           acquireDevice (default)       evUICUtilSDAcquire --> acquireDevice (re-entered)
//                                         evUICUtilSDReceiveDevice --> storageDeviceValid
//                                         evUICUtilDeviceActivated (the device named): acquire
//           storageDeviceValid            evUICUtilSDAcquire --> acquireDevice
//             passivated                  evUICUtilDeviceActivated --> activated
//             activated (default)         evUICUtilDevicePassivated --> passivated
//               idleCatalog (default)     the requests --> the operation states below
//               overwriteEntry  makeUniqueEntryName  emptyAllEntries  deleteEntry
//               deleteAllEntriesRecursively  deleteAllEntries
//               createAndWriteEntry (waitForEntry, entryReceived)
//               changeEntry               10000 ms time-out: the change failed
//
// Entering storageDeviceValid by default opens the catalog; idleCatalog receives the root
// folder. Requests that arrive while no operation can start are refused with onCatalogError.
//
// Window thread, apart from the answer operations and onReceiveDevice, onDeviceActivated and
// onDevicePassivated, which only post and are called by the callbacks on the "SDD" thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CReadParamSet.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/IConstCatalogVisitor.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/SDDI/SDDIHandles.h"
#include "platform/oxf/OMReactive.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIBehavior.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace PCC
{
class CCatalogNode;
}

namespace SDDI
{
class IDeviceMGR;
class ILogicDevice;
} // namespace SDDI

namespace UIF
{
class CUIFSimpleTextProvider;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICUtil
{

class CUISDClientCB;
class CUISDNotificationCB;

class CUIStorageDeviceCatalog : public OMReactive,
                                public UICI::IUIBehavior,
                                public UIF::CUIFValueModel
{
public:
    using CNodeHandle = RcHandle<PCC::CCatalogNode>;
    using CFolderHandle = SDDI::CFolderHandle;
    using CEntryHandle = SDDI::CEntryHandle;

    static constexpr uint32_t kChangeTimeoutMs = 10000;
    static constexpr uint16_t kChangeTimeoutId = 1;
    static constexpr int kThumbnailCacheSize = 45;

    // The owner's side: the selected node is visited, the outcome of each operation reported.
    // The request methods remember the entry that the answer is reported with and do nothing
    // while the callback is linked to no catalog.
    class ICatalogCB : public PCC::IConstCatalogVisitor
    {
    public:
        ~ICatalogCB() override;

        virtual void onCatalogError() {}
        virtual void onCatalogSuccess() {}
        virtual void onReaderOpened(const SDDI::CReaderHandle& /*reader*/,
                                    const CEntryHandle& /*entry*/)
        {
        }
        virtual void onWriterOpened(const SDDI::CWriterHandle& /*writer*/,
                                    const CEntryHandle& /*entry*/)
        {
        }
        // Whether the node is listed.
        virtual bool acceptEntry(const CEntryHandle& /*entry*/) { return true; }
        virtual bool acceptFolder(const CFolderHandle& /*folder*/) { return true; }
        virtual void onFolderChanged(const CFolderHandle& /*folder*/) {}
        // The thumbnail of an entry that carries none itself; empty: none.
        virtual PARI::CParameterPtr getEntryProperties(SDDI::ILogicDevice* /*device*/,
                                                       const CFolderHandle& /*folder*/,
                                                       const CEntryHandle& /*entry*/)
        {
            return {};
        }
        virtual void onUniqueEntryName(const std::string& /*name*/) {}

        void openEntryReader(const CEntryHandle& entry);
        void openEntryWriter(const CEntryHandle& entry);
        void changeEntry(const CEntryHandle& entry, const SDDI::CNodePropertySetHandle& properties,
                         bool flag);
        void overwriteEntry(const CEntryHandle& entry,
                            const SDDI::CNodePropertySetHandle& properties);
        void createEntry(const char* name, const SDDI::CNodePropertySetHandle& properties);
        void deleteEntry(const char* name);
        void deleteAllEntries();
        void emptyAllEntries();
        void makeUniqueEntryName();

        CUIStorageDeviceCatalog* getCatalog() const { return m_catalog; }
        void setCatalog(CUIStorageDeviceCatalog* catalog) { m_catalog = catalog; }
        const CEntryHandle& getRememberedEntry() const { return m_entry; }

    private:
        // The catalog remembers the entry that a create-and-write made.
        friend class CUIStorageDeviceCatalog;

        CEntryHandle m_entry;
        CUIStorageDeviceCatalog* m_catalog = nullptr;
    };

    // The listed nodes of the current folder, rebuilt on the first read after setFolder.
    class CNodeList
    {
    public:
        using Nodes = std::vector<CNodeHandle>;

        // A null catalog is a broken invariant.
        void setFolder(const CFolderHandle& folder, CUIStorageDeviceCatalog* catalog);
        std::size_t size();
        CNodeHandle at(std::size_t index);
        CNodeHandle front();
        bool empty();
        Nodes::iterator begin();
        Nodes::iterator end();
        void erase(Nodes::iterator position);
        void clear();
        bool isStale() const { return m_stale; }

    private:
        void build();

        Nodes m_nodes;
        CFolderHandle m_folder;
        bool m_stale = true;
        CUIStorageDeviceCatalog* m_catalog = nullptr;
    };

    // Tells entries from folders.
    class CCheckCatalogNodeType : public PCC::IConstCatalogVisitor
    {
    public:
        // The node as an entry (empty for a folder or an empty node), or as a folder.
        CEntryHandle asEntry(const CNodeHandle& node);
        CFolderHandle asFolder(const CNodeHandle& node);
        static bool hasSubFolders(const CFolderHandle& folder);

        void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override;
        void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override;

    private:
        void check(const CNodeHandle& node);

        CEntryHandle m_entry;
        CFolderHandle m_folder;
    };

    // One listed node: its text and thumbnail. Folders show as selected; entries that fail the
    // catalog's filter set as disabled.
    class CNodePresentationModel : public UIF::CUIFDefaultPresentationModel
    {
    public:
        // A null catalog is a broken invariant (for every model and action below as well).
        CNodePresentationModel(CUIStorageDeviceCatalog* catalog, const CNodeHandle& node,
                               int index);
        ~CNodePresentationModel() override;

        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        const char* getName() override;
        bool isSelected() override;
        bool isEnabled() override;

        void setFilterSet(const PARI::CReadParamSet* filterSet) { m_filterSet = filterSet; }
        void setTextProperty(int property) { m_textProperty = property; }
        void setNameWithoutThumbnail(bool on) { m_nameWithoutThumbnail = on; }
        int getIndex() const { return m_index; }
        const CNodeHandle& getNode() const { return m_node; }

        // The shared cache of decoded thumbnails, oldest first (for tests).
        static std::size_t getThumbnailCount();
        static bool hasCachedThumbnail(const CNodePresentationModel* model);

    private:
        std::string makeText();

        CNodeHandle m_node;
        const PARI::CReadParamSet* m_filterSet = nullptr;
        int m_index;
        int m_textProperty = 76;
        bool m_nameWithoutThumbnail = false;
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_textProvider;
        std::string m_helpName;
        CUIStorageDeviceCatalog* m_catalog;
    };

    // The item model of the catalog's selected item, or nothing.
    class CSelectedNodePresentationModel : public UIF::CUIFDefaultPresentationModel
    {
    public:
        explicit CSelectedNodePresentationModel(CUIStorageDeviceCatalog* catalog);
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        const char* getName() override;

    private:
        UIF::CUIFPresentationModel* selected();
        CUIStorageDeviceCatalog* m_catalog;
    };

    // The current folder as an item, and the action that lets the user edit one of its
    // properties in the text-entry box.
    class CSelectedFolderPresentationModel : public UIF::CUIFDefaultPresentationModel
    {
    public:
        class CActionChangeFolderProperty : public UICI::IUIAction
        {
        public:
            // A null model is a broken invariant.
            CActionChangeFolderProperty(CSelectedFolderPresentationModel* model, int property);
            void doExecute(int argument) override;

        private:
            int m_property;
            CSelectedFolderPresentationModel* m_model;
        };

        explicit CSelectedFolderPresentationModel(CUIStorageDeviceCatalog* catalog);
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        const char* getName() override;

        // A new item model of the current folder with the text property; notifies.
        void update(int textProperty);
        // Blocks in the text-entry box and, when confirmed, in the device's answer.
        void changeProperty(int property);
        // A new action; the caller takes the reference.
        CActionChangeFolderProperty* createChangePropertyAction(int property);

    private:
        UIF::TUIFRef<CNodePresentationModel> m_inner;
        CUIStorageDeviceCatalog* m_catalog;
    };

    // The button to the parent folder: visible with a parent; any value opens it.
    class CGoToParentFolderModel : public UIF::CUIFValueModel
    {
    public:
        explicit CGoToParentFolderModel(CUIStorageDeviceCatalog* catalog);
        bool isVisible() override;
        void setValue(float value) override;

    private:
        CUIStorageDeviceCatalog* m_catalog;
    };

    // The device's free space in percent (95 and more show as 100); full when 0.
    class CModelDeviceFreeSpacePercentage : public UIF::CUIFValueModel
    {
    public:
        explicit CModelDeviceFreeSpacePercentage(CUIStorageDeviceCatalog* catalog);
        float getMaximum() override { return 100.0F; }
        float getMinimum() override { return 0.0F; }
        float getValue() override;
        bool isSelected() override { return getValue() <= 0.0F; }
        bool isEnabled() override { return !isSelected(); }
        // Forgets the cached percentage and notifies.
        void invalidate();

    private:
        float m_percentage = -1.0F;
        CUIStorageDeviceCatalog* m_catalog;
    };

    // Visible and enabled while the listing holds an entry.
    class CModelHasEntries : public UIF::CUIFDefaultPresentationModel
    {
    public:
        explicit CModelHasEntries(CUIStorageDeviceCatalog* catalog);
        bool isVisible() override;
        bool isEnabled() override { return isVisible(); }

    private:
        CUIStorageDeviceCatalog* m_catalog;
    };

    // The number of the current folder's entries that match a parameter; visible when above 0.
    class CModelFilterResult : public UIF::CUIFValueModel
    {
    public:
        CModelFilterResult(CUIStorageDeviceCatalog* catalog, const PARI::CParameterPtr& parameter);
        float getValue() override;
        bool isVisible() override { return getValue() > 0.0F; }
        bool isEnabled() override { return isVisible(); }
        PARI::CParameterPtr getParameter() const { return m_parameter; }
        void invalidate();

    private:
        PARI::CParameterPtr m_parameter;
        int m_count = -1;
        CUIStorageDeviceCatalog* m_catalog;
    };

    // A device's name, highlighted while it is the catalog's device.
    class CModelDeviceState : public UIF::CUIFSimpleTextPresentationModel
    {
    public:
        CModelDeviceState(CUIStorageDeviceCatalog* catalog, const char* deviceName);
        bool isEnabled() override { return true; }
        bool isHighlighted() override;
        const std::string& getDeviceName() const { return m_deviceName; }

    private:
        std::string m_deviceName;
        CUIStorageDeviceCatalog* m_catalog;
    };

    class CActionOpenDevice : public UICI::IUIAction
    {
    public:
        // A null name is a broken invariant.
        CActionOpenDevice(CUIStorageDeviceCatalog* catalog, const char* deviceName,
                          const PARI::CParameterPtr& key);
        void doExecute(int argument) override;

    private:
        std::string m_deviceName;
        PARI::CParameterPtr m_key;
        CUIStorageDeviceCatalog* m_catalog;
    };

    class CActionSetFilterProperty : public UICI::IUIAction
    {
    public:
        CActionSetFilterProperty(CUIStorageDeviceCatalog* catalog,
                                 const PARI::CParameterPtr& parameter);
        void doExecute(int argument) override;

    private:
        PARI::CParameterPtr m_parameter;
        CUIStorageDeviceCatalog* m_catalog;
    };

    class CActionDeleteAllEntries : public UICI::IUIAction
    {
    public:
        explicit CActionDeleteAllEntries(CUIStorageDeviceCatalog* catalog);
        void doExecute(int argument) override;

    private:
        CUIStorageDeviceCatalog* m_catalog;
    };

    // The owners pass no thread; setThread binds it later.
    explicit CUIStorageDeviceCatalog(OMThread* thread = nullptr);
    ~CUIStorageDeviceCatalog() override;

    bool startBehavior() override { return OMReactive::startBehavior(); }

    // The phases.
    bool createThings() override;
    bool resolveRelations() override;
    void initialize(UICI::CUIConfirmationPtr handle) override;
    void deInitialize(UICI::CUIConfirmationPtr handle) override;
    void terminate() override;
    // Binds and starts the statechart (in uninitialized); whether it started.
    bool setThread(OMThread* thread) override;
    void start() override {}
    // The last reference went: the statechart ends and the framework deletes the catalog.
    void destroy() override;

    void setCatalogCB(ICatalogCB* callback);
    ICatalogCB* getCatalogCB() const { return m_catalogCB; }

    // Nothing happens when the device is held, the root level is shown and no key is given;
    // otherwise the catalog is cleared and the device asked for. The key names an entry to
    // select once the catalog is open; notify asks for the callback's visit of it.
    void acquireDevice(const char* deviceName, const PARI::CParameterPtr& key, bool notify);

    // Requests; each posts one event.
    void openCatalogEntryReader(const CEntryHandle& entry);
    void openCatalogEntryWriter(const CEntryHandle& entry);
    void createCatalogEntry(const char* name, const SDDI::CNodePropertySetHandle& properties);
    void overwriteCatalogEntry(const CEntryHandle& entry,
                               const SDDI::CNodePropertySetHandle& properties);
    void changeCatalogEntry(const CEntryHandle& entry,
                            const SDDI::CNodePropertySetHandle& properties, bool flag);
    void deleteCatalogEntry(const char* name);
    void deleteAllCatalogEntries();
    void deleteAllCatalogEntriesRecursively();
    void emptyAllCatalogEntries();
    void makeUniqueEntryName();
    void openFolder(const CFolderHandle& folder);

    // The device's answers and the manager's news, posted; any thread.
    void receiveCatalogChanged(const CFolderHandle& folder);
    void receiveFolder(const CFolderHandle& folder);
    void receiveEntry(const CEntryHandle& entry);
    void receiveEntryName(const std::string& name);
    void receiveReader(const SDDI::CReaderHandle& reader);
    void receiveWriter(const SDDI::CWriterHandle& writer);
    void receiveSuccess();
    void receiveError();
    // A null device is ignored.
    virtual void onReceiveDevice(SDDI::ILogicDevice* device);
    virtual void onDeviceActivated(SDDI::ILogicDevice* device);
    virtual void onDevicePassivated(SDDI::ILogicDevice* device);

    // The name asked for, or null.
    const char* getDeviceName() const { return m_hasDeviceName ? m_deviceName.c_str() : nullptr; }
    SDDI::ILogicDevice* getDevice() const { return m_device; }
    CFolderHandle getCurrentFolder() const { return m_currentFolder; }
    CFolderHandle getParentFolder() const { return m_parentFolder; }
    CFolderHandle getRootFolder() const { return m_rootFolder; }

    // Listing, filters and selection.
    void setCurrentFolder(const CFolderHandle& folder);
    void refreshListing();
    void removeFromListing(const char* name);
    CNodeHandle getNodeAt(int index);
    int indexOfNode(const CNodeHandle& node);
    int indexOfName(const std::string& name);
    bool hasEntries();
    int countMatchingEntries(const PARI::CParameterPtr& parameter);
    void setFilterParameter(const PARI::CParameterPtr& parameter);
    void setFilterParameters(const PARI::CParameterPtr& parameter);
    void setSortMode(int property, bool ascending);
    // The listing's sort property (-1 unsorted) and direction.
    int getSortProperty() const { return m_sortProperty; }
    bool isSortAscending() const { return m_sortAscending; }
    // The property that numbers the entries of a folder (the owner's choice); stored only.
    void setFolderKind(int property) { m_folderKind = property; }
    int getFolderKind() const { return m_folderKind; }
    void setEntryTextProperty(int property) { m_entryTextProperty = property; }
    void setFolderTextProperty(int property) { m_folderTextProperty = property; }
    void setShowNameWithoutThumbnail(bool on) { m_nameWithoutThumbnail = on; }
    virtual CEntryHandle selectEntryByKey(const PARI::CParameterPtr& key, bool notify);
    virtual CEntryHandle selectListedEntry(const PARI::CParameterPtr& key, bool notify);
    const PARI::CReadParamSet& getFilterSet() const { return m_filterSet; }
    PARI::CParameterPtr getFilter() const { return m_filter; }

    static bool nodeMatchesFilter(const CNodeHandle& node, const PARI::CParameterPtr& parameter);
    static bool entryMatchesFilter(const CEntryHandle& entry, const PARI::CParameterPtr& parameter);
    static bool entryMatchesFilterSet(const CEntryHandle& entry, const PARI::CReadParamSet& set);

    // The value-model face: the selected item of the listing.
    float getMinimum() override { return 0.0F; }
    float getMaximum() override;
    float getValue() override { return static_cast<float>(m_selectedIndex); }
    UIF::CUIFPresentationModel* getItem(float value) override;
    void setValue(float value) override;
    bool isEnabled() override;
    void setEnabled(bool enabled) override;
    void notifyObservers() override;

    // The models (no reference added) and the action factories (the caller takes the reference).
    CGoToParentFolderModel* getGoToParentModel() const { return m_goToParentModel.get(); }
    CModelDeviceFreeSpacePercentage* getFreeSpaceModel() const { return m_freeSpaceModel.get(); }
    CModelHasEntries* getHasEntriesModel() const { return m_hasEntriesModel.get(); }
    CSelectedNodePresentationModel* getSelectedNodeModel() const
    {
        return m_selectedNodeModel.get();
    }
    CSelectedFolderPresentationModel* getSelectedFolderModel();
    CModelFilterResult* getFilterResultModel(const PARI::CParameterPtr& parameter);
    CModelDeviceState* getDeviceStateModel(const char* deviceName);
    CActionOpenDevice* createOpenDeviceAction(const char* deviceName,
                                              const PARI::CParameterPtr& key);
    CActionSetFilterProperty* createSetFilterPropertyAction(const PARI::CParameterPtr& parameter);
    CActionDeleteAllEntries* createDeleteAllEntriesAction();

    // The texts the failed operations report.
    static constexpr const char* kOverwriteFailed = "Overwrite Catalog Entry failed";
    static constexpr const char* kUniqueNameFailed = "Generating unique Catalog Entry Name failed";
    static constexpr const char* kEmptyAllFailed = "Empty all Catalog Entries failed";
    static constexpr const char* kDeleteFailed = "Delete Catalog Entry failed";
    static constexpr const char* kDeleteRecursivelyFailed =
        "Delete all Catalog Entries recursively failed";
    static constexpr const char* kDeleteAllFailed = "Delete all Catalog Entries failed";
    static constexpr const char* kCreateFailed = "Create and Write Catalog Entry failed";
    static constexpr const char* kChangeFailed = "Change Catalog Entry failed";
    static constexpr const char* kOpenFailed = "Open Catalog Entry failed";

private:
    void buildStates();
    void post(OMEvent* event);
    // Counts the request's answer on the client callback and returns it.
    SDDI::ILogicDeviceClientCB* client();

    // The actions of the transitions.
    void doInitialize();
    void doDeInitialize();
    void doAcquire(const std::string& deviceName, const PARI::CParameterPtr& key, bool notify);
    void takeDevice(SDDI::ILogicDevice* device);
    void openCatalog();
    void deviceActivated();
    void devicePassivated();
    void catalogChanged(const CFolderHandle& folder, bool rebuild);
    // The folder to list after a change told with folder.
    CFolderHandle listedAfterChange(const CFolderHandle& folder) const;
    void rootFolderReceived(const CFolderHandle& folder);
    void reportError(const char* text);
    void reportSuccess();
    void deleteFirstListed();
    void emptyNextThumbnail();
    void invalidateFreeSpace();
    void notifyDeviceStates();
    // A request that cannot start now; its owner hears onCatalogError.
    void refuse(const char* request);
    // Reports the end of an operation (or of pending opens) that a passivation or an
    // acquisition cuts short.
    void abandonRunning();
    bool isSelectable(const CEntryHandle& entry);
    void releaseItemModels();
    void selectIndex(int index);

    CNodeList m_listing;
    CFolderHandle m_currentFolder;
    CFolderHandle m_parentFolder;
    std::string m_deviceName;
    bool m_hasDeviceName = false;
    int m_entryTextProperty = 76;
    PARI::CReadParamSet m_filterSet;
    PARI::CParameterPtr m_filter;
    int m_folderTextProperty = 76;
    bool m_enabled = true;
    bool m_sortAscending = true;
    int m_sortProperty = -1;
    int m_folderKind = -1;
    CFolderHandle m_rootFolder;
    int m_selectedIndex = -1;
    bool m_nameWithoutThumbnail = false;
    bool m_pendingNotify = false;
    PARI::CParameterPtr m_pendingKey;
    // Exists only in deleteAllEntriesRecursively.
    std::unique_ptr<SDDI::CSynchronousStorageDeviceCatalog::CDeleteEntries> m_deleteJob;
    UIF::TUIFRef<CGoToParentFolderModel> m_goToParentModel;
    UIF::TUIFRef<CModelDeviceFreeSpacePercentage> m_freeSpaceModel;
    std::list<CModelDeviceState*> m_deviceStateModels;
    std::list<CModelFilterResult*> m_filterResultModels;
    UIF::TUIFRef<CModelHasEntries> m_hasEntriesModel;
    std::vector<CNodePresentationModel*> m_itemModels;
    UIF::TUIFRef<CSelectedFolderPresentationModel> m_selectedFolderModel;
    UIF::TUIFRef<CSelectedNodePresentationModel> m_selectedNodeModel;
    CUISDClientCB* m_clientCB = nullptr;
    CUISDNotificationCB* m_notificationCB = nullptr;
    ICatalogCB* m_catalogCB = nullptr;
    SDDI::IDeviceMGR* m_deviceMGR = nullptr;
    SDDI::ILogicDevice* m_device = nullptr;
    bool m_notificationRegistered = false;
    // Opens of a reader or writer sent from idleCatalog and not answered yet.
    int m_pendingOpens = 0;
    // Steps the catalog posted to itself and not taken yet: one left over from an abandoned
    // operation is no request of the owner.
    int m_selfWriterOpens = 0;
    int m_selfDeleteSteps = 0;
    // The operation state running, or null in idleCatalog.
    const char* m_operation = nullptr;
};

} // namespace UICUtil
