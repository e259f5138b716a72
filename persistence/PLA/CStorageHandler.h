// The one place where stored objects are read and written: a statechart on the persistence
// manager's "PLA" thread. Clients make requests through PLAI::IStorageHandler or the blocking
// requests below; each request is an event queued to the handler's thread, carried out in
// queueing order and answered once through its callback. The handler owns the class catalog
// (loaded from "ClassCatalog.oba" or its import file at construction, written back whenever
// object ids are handed out or objects deleted) and one archive per archive name of the
// catalog. A request that cannot be queued, or that is dropped unserved (after shutDown, or
// when the handler goes), is answered with 2, so no requester waits for ever. A request for a
// class the catalog does not hold is also thrown as a data error where the request names the
// object it wants. The handler publishes, once per run, the free flash space found at start
// into TAV_FLASH_INITIAL_FREE_SPACE when that parameter is published as 0 or less.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/CStoreGroupJournal.h"
#include "persistence/PLAI/IStorageHandler.h"
#include "platform/oxf/OMReactive.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SERI
{
class ISerializable;
}

namespace PLA
{

class CCatalogLoader;

class CStorageHandler : public OMReactive, public PLAI::IStorageHandler
{
public:
    static constexpr const char* CATALOG_ARCHIVE = "ClassCatalog.oba";
    static constexpr uint16_t CATALOG_CLASS_ID = 1;

    // Loads the class catalog and binds the archives on the calling thread.
    explicit CStorageHandler(OMThread* thread);
    ~CStorageHandler() override;

    void deleteAllOfClass(const char* className, PLAI::IReceiveDataCB* callback) override;
    void deleteObject(const std::string& className, uint16_t objId,
                      PLAI::IReceiveDataCB* callback) override;
    bool hasClass(const char* className) override;
    bool loadObject(SERI::IComplexType* object, const char* className) override;
    bool loadObject(SERI::IComplexType* object) override;
    void registerCreator(const std::string& className, SERI::IComplexTypeFactory* creator) override;
    void selectObject(const std::string& className, uint16_t objId,
                      SERI::IComplexTypeFactory* creator, PLAI::IReceiveDataCB* callback) override;
    void shutDown() override;
    void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                     const char* className) override;
    void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override;
    // The store of an object that a load reads with that import file name (a device's entry):
    // the import file it retires is that one.
    void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                     const char* className, const char* importFileName);
    // A store of a group, and the group's end (CStoreGroupJournal): what the group's stores write
    // is undone at the next start unless the end came first.
    void storeObjectInGroup(SERI::IComplexType* object, uint32_t groupId,
                            PLAI::IReceiveDataCB* callback);
    void endStoreGroup(uint32_t groupId);
    void updateAllOfClass(const char* className, PLAI::IInstanceUpdateOperatorPtr op,
                          PLAI::IReceiveDataCB* callback) override;
    void xchangeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                       const char* className) override;

    // Blocking requests; never on the handler's own thread.
    uint16_t assignNewObjectId(const std::string& className);
    bool loadObject(SERI::IComplexType* object, const std::string& importFileName,
                    const std::string& className);
    virtual bool loadSerializable(SERI::ISerializable* object, const std::string& folder,
                                  const std::string& fileName);
    virtual bool storeSerializable(SERI::ISerializable* object, const std::string& path);
    bool storeCatalog();

    CClassClass* findClass(const std::string& className) const;
    const std::vector<CClassClass*>& getCatalog() const { return m_catalog; }
    FSAI::IArchiveAccess* findArchive(const std::string& archiveName) const;

    // The once-per-run publication of the free flash space; tests of a second handler in the
    // same process clear it first.
    static void clearFreeSpacePublished();

protected:
    virtual void doDeleteObject(const std::string& className, uint16_t objId,
                                PLAI::IReceiveDataCB* callback);
    virtual bool doLoadSerializable(SERI::ISerializable* object, const char* fileName,
                                    const char* folder);
    virtual void doRegisterCreator(const std::string& className,
                                   SERI::IComplexTypeFactory* creator);
    virtual intptr_t doSelectObject(const std::string& className, uint16_t objId,
                                    SERI::IComplexTypeFactory* creator);
    virtual bool doStoreCatalog();
    virtual bool doStoreObject(SERI::IComplexType* object, const char* className,
                               const char* importFileName = nullptr, uint32_t groupId = 0);
    virtual bool doStoreSerializable(SERI::ISerializable* object, const char* path);
    virtual bool doXchangeObject(SERI::IComplexType* object, const char* className);
    virtual void loadCatalog();
    bool doAssignNewObjectId(const char* className, uint16_t* destination);
    int32_t doDeleteAllOfClass(const char* className);
    bool doLoadObject(SERI::IComplexType* object, const char* importFileName,
                      const char* className);
    bool doUpdateAllOfClass(const char* className, PLAI::IInstanceUpdateOperator* op);

private:
    // Watches TAV_FLASH_INITIAL_FREE_SPACE on the handler's thread.
    class CFreeSpaceWatch : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        explicit CFreeSpaceWatch(CStorageHandler& handler) : m_handler(handler) {}
        void receive(const PARI::CMsgPARParameterChanged& message) override;

    private:
        CStorageHandler& m_handler;
    };

    // A data error through the exception manager, when one is registered.
    static void throwClassMissing(const std::string& operation, const std::string& className);
    // The catalog's own entry, bound to the catalog archive.
    std::unique_ptr<CClassClass> makeCatalogEntry() const;
    // Whether a base name is one of the catalog's or a class's import files (or its kept copy).
    bool isImportFileName(const std::string& baseName) const;
    // Keeps the files a store of the entry writes for the group.
    bool enterStoreGroup(const CClassClass& entry, uint32_t groupId);
    // Queues the event; a refused event is disposed, which answers its callback with 2.
    bool post(OMEvent* event);

    std::unique_ptr<CFlashFileArchive> m_catalogArchive;
    CClassClassList m_catalog;
    // Declared after the catalog: a group still open when the handler goes is ended first.
    CStoreGroupJournal m_storeGroups;
    std::map<std::string, std::unique_ptr<FSAI::IArchiveAccess>> m_archives;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_sender;
    CFreeSpaceWatch m_freeSpaceWatch{*this};
};

} // namespace PLA
