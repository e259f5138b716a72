/*
 * Runs the storage requests one after another on the handler's own thread. A public request packs
 * its arguments into an event and posts it; the statechart's single "waiting" state passes the
 * event to the matching do method, and the outcome goes back through the event's answer. Requests
 * with a callback return at once, while those that return a result wait on a CAccessSynch. The do
 * methods share the class catalog and the archives bound to it, which the constructor loads, and
 * they store the catalog again after a change that has to survive a restart.
 */
#include "persistence/PLA/CStorageHandler.h"

#include "persistence/FSAI/CMachineFiles.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/PLAEvents.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "platform/oxf/OMFinalState.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/win/WinPath.h"
#include "runtime/MSGI/LastStates.h"
#include "runtime/MSGI/TypeName.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <atomic>

namespace PLA
{

namespace
{

// One flag for the whole process: the first exchange to true wins, so the free space is sent once
// in a run of the machine.
std::atomic<bool> s_freeSpacePublished{false};

// For operations with one kind of failure; storing the catalog and deleting all of a class have
// failure codes of their own.
int32_t answerOf(bool ok)
{
    return ok ? PLAI::IReceiveDataCB::eDone : PLAI::IReceiveDataCB::eFailed;
}

} // namespace

// Sets up the reactions and loads the class catalog on the constructing thread. The owner starts
// the behaviour afterwards, so the first request already finds the catalog loaded.
CStorageHandler::CStorageHandler(OMThread* thread) : OMReactive(thread)
{
    // The persistence manager owns the handler, also after shutDown ended its behaviour.
    setShouldDelete(false);
    // A reaction runs to its end before the next event is taken, so the do methods need no lock
    // against each other.
    OMLeafState& waiting = root().leaf("waiting");
    OMFinalState& done = root().finalState("ShutDown");
    waiting.on<evPALassignNewObjectId>([this](evPALassignNewObjectId& e) {
        TCSI_ASSERT(e.answer.getCallback() != nullptr);
        e.answer.setState(answerOf(doAssignNewObjectId(e.className, e.idDestination)));
    });
    waiting.on<evPALDeleteObject>([this](evPALDeleteObject& e) {
        TCSI_ASSERT(e.answer.getCallback() != nullptr);
        doDeleteObject(e.className, e.objId, e.answer.getCallback());
        // doDeleteObject has already answered the callback itself; clearing it here keeps the
        // event from answering a second time when it is destroyed.
        e.answer.setCallback(nullptr);
    });
    waiting.on<evPALStoreCatalog>([this](evPALStoreCatalog& e) {
        // A failed store has its own code, so a client can tell an unwritten catalog from a
        // request that failed otherwise.
        e.answer.setState(doStoreCatalog() ? PLAI::IReceiveDataCB::eDone
                                           : PLAI::IReceiveDataCB::eCatalogNotWritten);
    });
    waiting.on<evPALdeleteAllOfClass>([this](evPALdeleteAllOfClass& e) {
        // The deletion runs only when there is a callback to take its result.
        if (e.answer.getCallback() != nullptr)
            e.answer.setState(doDeleteAllOfClass(e.className));
    });
    waiting.on<evPALStoreObject>([this](evPALStoreObject& e) {
        TCSI_ASSERT(e.object != nullptr && e.answer.getCallback() != nullptr);
        e.answer.setState(
            answerOf(doStoreObject(e.object, e.className, e.importFileName, e.groupId)));
    });
    waiting.on<evPALEndStoreGroup>([this](evPALEndStoreGroup& e) { m_storeGroups.end(e.groupId); });
    // The final state has no reactions, so no request is carried out after this event.
    waiting.on<evPALShutDown>(done);
    waiting.on<evPALUpdateAllOfClass>([this](evPALUpdateAllOfClass& e) {
        TCSI_ASSERT(e.className != nullptr && !e.op.isNull());
        e.answer.setState(answerOf(doUpdateAllOfClass(e.className, e.op.get())));
    });
    // A registration has no answer; the caller does not learn whether the class exists.
    waiting.on<evPALRegisterCreator>(
        [this](evPALRegisterCreator& e) { doRegisterCreator(e.className, e.creator); });
    waiting.on<evPALloadSerializable>([this](evPALloadSerializable& e) {
        TCSI_ASSERT(e.object != nullptr && e.answer.getCallback() != nullptr);
        e.answer.setState(answerOf(doLoadSerializable(e.object, e.fileName, e.folder)));
    });
    waiting.on<evPALxchangeObject>([this](evPALxchangeObject& e) {
        TCSI_ASSERT(e.object != nullptr && e.answer.getCallback() != nullptr);
        e.answer.setState(answerOf(doXchangeObject(e.object, e.className)));
    });
    waiting.on<evPALLoadObject>([this](evPALLoadObject& e) {
        TCSI_ASSERT(e.object != nullptr && e.answer.getCallback() != nullptr);
        // Success is answered with the address of the caller's own object, failure with a state.
        if (doLoadObject(e.object, e.importFileName, e.className))
            e.answer.setResult(reinterpret_cast<intptr_t>(e.object));
        else
            e.answer.setState(PLAI::IReceiveDataCB::eFailed);
    });
    waiting.on<evPALSelectObject>([this](evPALSelectObject& e) {
        TCSI_ASSERT(e.answer.getCallback() != nullptr);
        const intptr_t object = doSelectObject(e.className, e.objId, e.creator);
        // An object address is never 0, so 0 can stand for "nothing loaded".
        if (object != 0)
            e.answer.setResult(object);
        else
            e.answer.setState(PLAI::IReceiveDataCB::eFailed);
    });
    waiting.on<evPALstoreSerializable>([this](evPALstoreSerializable& e) {
        TCSI_ASSERT(e.answer.getCallback() != nullptr);
        e.answer.setState(answerOf(doStoreSerializable(e.object, e.path)));
    });

    m_freeSpaceWatch.subscribe(PARI::TAV_FLASH_INITIAL_FREE_SPACE, true);
    // The archive must exist before loadCatalog, because makeCatalogEntry binds the catalog's
    // entry to it.
    m_catalogArchive = std::make_unique<CFlashFileArchive>(CATALOG_ARCHIVE);
    loadCatalog();
}

void CStorageHandler::clearFreeSpacePublished()
{
    s_freeSpacePublished = false;
}

// A machine's end forgets that its run published the free space, as every store of what its
// messages told last: the next machine in the same process publishes its own.
const bool g_freeSpacePublishedForgotten =
    MSGI::registerLastState(&CStorageHandler::clearFreeSpacePublished);

// Publishes the initial free flash space when the parameter arrives with a value of 0 or less. A
// positive value means that it is known already, and nothing is sent.
void CStorageHandler::CFreeSpaceWatch::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != PARI::TAV_FLASH_INITIAL_FREE_SPACE ||
        !PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (parameter->getValue(PARI::TEMP, true)->getLong() > 0 || files == nullptr)
        return;
    // The internal storage keeps no reserve of its own.
    constexpr float reserve = 0.0f;
    // The two limits keep the figure within the 32-bit long that is sent: 750000000 free is
    // published as 500000000, a negative figure as 0.
    float free = files->getFreeSpace() - reserve;
    if (free > 500000000.0f)
        free = 500000000.0f;
    if (free < 0.0f)
        free = 0.0f;
    // The watch listens to the very parameter it sends. A published 0 would pass the test above
    // again, and this flag stops a second round.
    if (s_freeSpacePublished.exchange(true))
        return;
    static_cast<void>(m_handler.m_sender.sendLong(PARI::TAV_FLASH_INITIAL_FREE_SPACE,
                                                  static_cast<int32_t>(free)));
}

// Does nothing without an exception manager, so callers still have to report the failure
// themselves. A text reads, for example, "doSelectObject: class Motifs not in class catalog".
void CStorageHandler::throwClassMissing(const std::string& operation, const std::string& className)
{
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::getInstance())
    {
        const std::string text = operation + ": class " + className + " not in class catalog";
        manager->throwException(new EXMI::CTAV_DataError(text.c_str(), EXMI::eSeverityError));
    }
}

CStorageHandler::~CStorageHandler()
{
    // Requests still queued are dropped now and answer 2 as they go.
    cancelEvents();
    // The registration was made with the address of m_catalog, which ends with this object.
    CClassClass::unregisterCatalog();
}

// Describes the class catalog as if it were a stored class itself, so that it is loaded and stored
// by the same means as other objects. The entry is made anew for each use, belongs to the caller
// and is not part of m_catalog.
std::unique_ptr<CClassClass> CStorageHandler::makeCatalogEntry() const
{
    auto entry =
        std::make_unique<CClassClass>(nullptr, CATALOG_CLASS_ID, "CLASS_CATALOG", CATALOG_ARCHIVE,
                                      CCatalogLoader::getImportPrefix(), ".xml");
    entry->setArchive(m_catalogArchive.get());
    return entry;
}

// Reads the list of classes, gives each class its archive and then registers the list. The
// archives come from the list itself, so the steps cannot change places.
void CStorageHandler::loadCatalog()
{
    {
        std::unique_ptr<CClassClass> entry = makeCatalogEntry();
        if (!CCatalogLoader::load(*entry, *m_catalogArchive, &m_catalog))
        {
            // Without its catalog the machine can reach none of its stored objects: say so.
            const std::string text = std::string("Class catalog could not be read from ") +
                                     CATALOG_ARCHIVE + " nor imported from " +
                                     CCatalogLoader::getImportPrefix() + "1.xml";
            EXMI::raiseException(new EXMI::CTAV_DataError(text.c_str(), EXMI::eSeverityError));
        }
    }
    for (CClassClass* entry : m_catalog)
    {
        const std::string& name = entry->getArchiveName();
        // Classes that name the same archive share one access object, so it is created only for
        // the first of them.
        auto found = m_archives.find(name);
        if (found == m_archives.end())
        {
            // The reserved archive name leads to the EEPROM; any other name is a flash file.
            const auto kind = name == CClassClass::EEPROM_ARCHIVE
                                  ? FSAI::IArchiveAccess::eEeprom
                                  : FSAI::IArchiveAccess::eFlashFile;
            found = m_archives.emplace(name, FSAI::IArchiveAccess::createArchive(kind, name)).first;
        }
        // The entry gets a plain pointer; m_archives keeps the ownership and has to live as long
        // as the entries are used.
        entry->setArchive(found->second.get());
    }
    // Registered only now, when each entry has its archive, so users of the registered list do not
    // meet an unbound class.
    CClassClass::registerCatalog(&m_catalog);
    CClassClass* propertyStream = findClass("PropertyStream");
    // These two classes are linked to the property stream class. One that the catalog does not
    // hold is skipped.
    for (const char* name : {"Personal", "MyCombination"})
        if (CClassClass* entry = findClass(name))
            entry->setPropertyStreamClass(propertyStream);
}

CClassClass* CStorageHandler::findClass(const std::string& className) const
{
    return CClassClass::findClass(m_catalog, className);
}

// Knows the archives that catalog entries name; for another name the result is null.
FSAI::IArchiveAccess* CStorageHandler::findArchive(const std::string& archiveName) const
{
    auto found = m_archives.find(archiveName);
    return found != m_archives.end() ? found->second.get() : nullptr;
}

// Callers may ignore the result: a refused event still answers, so a blocking request does not
// wait for ever. The event belongs to the framework after this call and must not be touched again.
bool CStorageHandler::post(OMEvent* event)
{
    // A refused event is disposed by the framework, and its destructor answers 2.
    return send(event);
}

// The requests, on the caller's thread.

void CStorageHandler::deleteAllOfClass(const char* className, PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALdeleteAllOfClass();
    // The event keeps the pointer and not the text, so the class name has to stay valid until the
    // callback is answered.
    event->className = className;
    event->answer.setCallback(callback);
    (void)post(event);
}

void CStorageHandler::deleteObject(const std::string& className, uint16_t objId,
                                   PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALDeleteObject();
    // Here the event holds its own copy of the name, so the caller's string may end as soon as the
    // request returns.
    event->className = className;
    event->objId = objId;
    event->answer.setCallback(callback);
    (void)post(event);
}

// Answers on the caller's thread, without an event, from the list the constructor loaded. A null
// name counts as an unknown class.
bool CStorageHandler::hasClass(const char* className)
{
    return className != nullptr && findClass(className) != nullptr;
}

bool CStorageHandler::loadObject(SERI::IComplexType* object, const char* className)
{
    // The answer object lives on this stack, which is possible because the method does not return
    // before the answer has come.
    PLAI::CAccessSynch synch;
    auto* event = new evPALLoadObject();
    event->object = object;
    event->className = className;
    event->answer.setCallback(&synch);
    (void)post(event);
    // On the handler's own thread this would wait for ever, as only that thread can take the event
    // that ends the wait.
    synch.wait();
    return synch.isSucceeded();
}

bool CStorageHandler::loadObject(SERI::IComplexType* object)
{
    TCSI_ASSERT(object != nullptr);
    // The local string outlives the request, because the call below returns only after the handler
    // has answered.
    const std::string className = object->getName();
    return loadObject(object, className.c_str());
}

bool CStorageHandler::loadObject(SERI::IComplexType* object, const std::string& importFileName,
                                 const std::string& className)
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALLoadObject();
    event->object = object;
    // Plain pointers into the caller's strings are enough here, since the caller is held until the
    // handler is done with them.
    event->className = className.c_str();
    event->importFileName = importFileName.c_str();
    event->answer.setCallback(&synch);
    (void)post(event);
    synch.wait();
    return synch.isSucceeded();
}

void CStorageHandler::registerCreator(const std::string& className,
                                      SERI::IComplexTypeFactory* creator)
{
    auto* event = new evPALRegisterCreator();
    event->className = className;
    event->creator = creator;
    (void)post(event);
}

void CStorageHandler::selectObject(const std::string& className, uint16_t objId,
                                   SERI::IComplexTypeFactory* creator,
                                   PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALSelectObject();
    event->className = className;
    event->objId = objId;
    event->creator = creator;
    event->answer.setCallback(callback);
    (void)post(event);
}

// The end comes as an event and not by a direct call, so an operation already running on the
// handler's thread is finished first.
void CStorageHandler::shutDown()
{
    (void)post(new evPALShutDown());
}

void CStorageHandler::storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                                  const char* className)
{
    storeObject(object, callback, className, nullptr);
}

// object, className and importFileName are passed on as plain pointers and are used later on the
// handler's thread, so they must stay valid until the callback is answered. A null className makes
// doStoreObject use the object's own name.
void CStorageHandler::storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                                  const char* className, const char* importFileName)
{
    auto* event = new evPALStoreObject();
    event->object = object;
    event->className = className;
    event->importFileName = importFileName;
    event->answer.setCallback(callback);
    (void)post(event);
}

void CStorageHandler::storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback)
{
    storeObject(object, callback, nullptr);
}

void CStorageHandler::storeObjectInGroup(SERI::IComplexType* object, uint32_t groupId,
                                         PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALStoreObject();
    event->object = object;
    // doStoreObject takes 0 for "no group", so a real group needs an id other than 0.
    event->groupId = groupId;
    event->answer.setCallback(callback);
    (void)post(event);
}

void CStorageHandler::endStoreGroup(uint32_t groupId)
{
    auto* event = new evPALEndStoreGroup();
    event->groupId = groupId;
    // Lost, it would leave the group's files to be undone at the next start.
    (void)sendKept(event);
}

// Called before a store writes anything, so that the group can first keep the files the store may
// change. When it fails, doStoreObject refuses the store.
bool CStorageHandler::enterStoreGroup(const CClassClass& entry, uint32_t groupId)
{
    std::vector<std::string> written{FSAI::CMachineFiles::EEPROM_IMAGE,
                                     FSAI::CMachineFiles::PARAMETER_BACKUP};
    // The EEPROM archive is covered by the image already listed. A class in a flash archive
    // therefore gives three files, one in the EEPROM two.
    if (entry.getArchiveName() != CClassClass::EEPROM_ARCHIVE)
        written.push_back(entry.getArchiveName());
    // The EEPROM's users write its image under its lock: the copy is never of half a write.
    FSAI::IEepromDevice::CAcquire device;
    return m_storeGroups.enter(groupId, written);
}

// The operator travels in its handle, but the class name only as a pointer, which must stay valid
// until the answer.
void CStorageHandler::updateAllOfClass(const char* className, PLAI::IInstanceUpdateOperatorPtr op,
                                       PLAI::IReceiveDataCB* callback)
{
    auto* event = new evPALUpdateAllOfClass();
    event->className = className;
    event->op = op;
    event->answer.setCallback(callback);
    (void)post(event);
}

void CStorageHandler::xchangeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                                    const char* className)
{
    auto* event = new evPALxchangeObject();
    event->object = object;
    event->className = className;
    event->answer.setCallback(callback);
    (void)post(event);
}

uint16_t CStorageHandler::assignNewObjectId(const std::string& className)
{
    PLAI::CAccessSynch synch;
    uint16_t id = 0;
    auto* event = new evPALassignNewObjectId();
    event->className = className.c_str();
    // The handler writes the id straight into this local variable while the calling thread waits.
    event->idDestination = &id;
    event->answer.setCallback(&synch);
    (void)post(event);
    synch.wait();
    // 0 is never a valid id, as doAssignNewObjectId refuses it, so it can tell the caller that
    // none was assigned.
    return synch.isSucceeded() ? id : 0;
}

// The folder comes first here, while doLoadSerializable takes the file name first; the event's
// named fields keep the two apart.
bool CStorageHandler::loadSerializable(SERI::ISerializable* object, const std::string& folder,
                                       const std::string& fileName)
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALloadSerializable();
    event->object = object;
    event->fileName = fileName.c_str();
    event->folder = folder.c_str();
    event->answer.setCallback(&synch);
    (void)post(event);
    synch.wait();
    return synch.isSucceeded();
}

bool CStorageHandler::storeSerializable(SERI::ISerializable* object, const std::string& path)
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALstoreSerializable();
    event->object = object;
    event->path = path.c_str();
    event->answer.setCallback(&synch);
    (void)post(event);
    synch.wait();
    return synch.isSucceeded();
}

bool CStorageHandler::storeCatalog()
{
    PLAI::CAccessSynch synch;
    auto* event = new evPALStoreCatalog();
    event->answer.setCallback(&synch);
    (void)post(event);
    synch.wait();
    return synch.isSucceeded();
}

// The operations, on the handler's thread.

bool CStorageHandler::doStoreCatalog()
{
    std::unique_ptr<CClassClass> entry = makeCatalogEntry();
    // A catalog import still there was not taken when the catalog was loaded (it could not be
    // read): it is no older catalog that this store supersedes, and it stays where it is.
    entry->setImportFileName("");
    // The loader presents m_catalog as one object, which the catalog's own entry then stores like
    // any other.
    CCatalogLoader loader(&m_catalog);
    return entry->storeObject(&loader);
}

bool CStorageHandler::doAssignNewObjectId(const char* className, uint16_t* destination)
{
    CClassClass* entry = className != nullptr ? findClass(className) : nullptr;
    if (entry == nullptr)
    {
        throwClassMissing("doAssignNewObjectId", className != nullptr ? className : "");
        return false;
    }
    // 0 means that the class could give no id; nothing has to be stored then.
    const uint16_t id = entry->takeNextObjectId();
    if (id == 0)
        return false;
    if (destination != nullptr)
        *destination = id;
    // Stored at once, so that an id handed out is never handed out again after a restart.
    doStoreCatalog();
    return true;
}

// Answers the callback itself on every path, exactly once.
void CStorageHandler::doDeleteObject(const std::string& className, uint16_t objId,
                                     PLAI::IReceiveDataCB* callback)
{
    CClassClass* entry = findClass(className);
    if (entry == nullptr)
        throwClassMissing("doDeleteObject", className);
    // A missing class and a refused removal get the same answer, and the catalog is not stored for
    // either.
    if (entry == nullptr || !entry->removeObject(objId, true))
    {
        callback->setState(PLAI::IReceiveDataCB::eFailed);
        return;
    }
    // Success needs both the removal and the stored catalog.
    callback->setState(answerOf(doStoreCatalog()));
}

// An unknown class fails without raising an exception, unlike in doDeleteObject; a removal that
// the class refuses has its own code.
int32_t CStorageHandler::doDeleteAllOfClass(const char* className)
{
    CClassClass* entry = className != nullptr ? findClass(className) : nullptr;
    if (entry == nullptr)
        return PLAI::IReceiveDataCB::eFailed;
    return entry->removeAll() ? PLAI::IReceiveDataCB::eDone
                              : PLAI::IReceiveDataCB::eDeleteAllRefused;
}

bool CStorageHandler::doLoadObject(SERI::IComplexType* object, const char* importFileName,
                                   const char* className)
{
    // A class name given with the request goes before the object's own, so an object can be read
    // from another class.
    const std::string name = className != nullptr ? className : object->getName();
    CClassClass* entry = findClass(name);
    if (entry == nullptr)
    {
        throwClassMissing("doLoadObject", MSGI::typeNameOf(*object));
        return false;
    }
    // An object lost with damaged data is made again from the import it was made from once.
    const uint16_t objId = object->getObjectId();
    // The second call runs only when the ordinary load failed, and uses the same id, creator and
    // import file name.
    return entry->loadObject(object, objId, entry->getCreator(), importFileName) ||
           entry->remakeFromKeptImport(object, objId, entry->getCreator(), importFileName);
}

intptr_t CStorageHandler::doSelectObject(const std::string& className, uint16_t objId,
                                         SERI::IComplexTypeFactory* creator)
{
    CClassClass* entry = findClass(className);
    if (entry == nullptr)
    {
        throwClassMissing("doSelectObject", className);
        return 0;
    }
    // Starts as null and is filled by the load through the reference, so it also serves as the
    // result: if it is still null, the answer is 0.
    SERI::IComplexType* object = nullptr;
    // The creator given with the request is used here, not the one registered for the class.
    entry->loadObject(object, objId, creator, nullptr);
    return reinterpret_cast<intptr_t>(object);
}

// Stores one object, inside a store group when groupId is not 0. The result tells only about the
// object, not about the catalog that may be stored after it.
bool CStorageHandler::doStoreObject(SERI::IComplexType* object, const char* className,
                                    const char* importFileName, uint32_t groupId)
{
    const std::string name = className != nullptr ? className : object->getName();
    CClassClass* entry = findClass(name);
    if (entry == nullptr)
        return false;
    // A set's store also writes its keys that live in the EEPROM, and their backup.
    if (groupId != 0 && !enterStoreGroup(*entry, groupId))
        return false;
    // Noted before the store, which can give a new object its id. Going from 0 to 17 stores the
    // catalog; an object that already had 17 leaves it alone.
    const uint16_t before = object->getObjectId();
    const bool stored = entry->storeObject(object, importFileName);
    // An id taken for the object is written with the catalog, so that it is never reused.
    if (before == 0 && object->getObjectId() != 0)
        doStoreCatalog();
    return stored;
}

bool CStorageHandler::doXchangeObject(SERI::IComplexType* object, const char* className)
{
    const std::string name = className != nullptr ? className : object->getName();
    CClassClass* entry = findClass(name);
    if (entry == nullptr)
        return false;
    // Exchange mode belongs to the class entry, which later stores use as well, so it is set for
    // this one store and the former mode is put back.
    const bool previous = entry->getExchangeMode();
    entry->setExchangeMode(true);
    const uint16_t before = object->getObjectId();
    const bool stored = entry->storeObject(object);
    entry->setExchangeMode(previous);
    if (before == 0 && object->getObjectId() != 0)
        doStoreCatalog();
    return stored;
}

bool CStorageHandler::doUpdateAllOfClass(const char* className, PLAI::IInstanceUpdateOperator* op)
{
    // className must not be null, as a string is made from it for the search; the reaction asserts
    // this beforehand.
    CClassClass* entry = findClass(className);
    return entry != nullptr && entry->updateAllOfClass(op);
}

void CStorageHandler::doRegisterCreator(const std::string& className,
                                        SERI::IComplexTypeFactory* creator)
{
    // An unknown class is passed over silently. The entry hands the creator to later doLoadObject
    // calls, so it must live as long as they can occur.
    if (CClassClass* entry = findClass(className))
        entry->setCreator(creator);
}

// Tries the plain file in the import folder first and then the same file name inside a ZIP
// archive. The object is filled in place by whichever attempt reads it.
bool CStorageHandler::doLoadSerializable(SERI::ISerializable* object, const char* fileName,
                                         const char* folder)
{
    TCSI_ASSERT(object != nullptr && fileName != nullptr);
    CClassClass* entry = findClass(object->getName());
    std::string directory = CClassClass::IMPORT_LOCATION;
    // When the object's name is a known class, the import name of that class is the folder and the
    // folder argument is not used.
    directory += entry != nullptr ? entry->getImportFileName()
                                  : std::string(folder != nullptr ? folder : "");
    // A local copy is kept only of a data file of the reading class, and never under the name
    // of a configuration import: the next start would take it for the machine's configuration.
    const std::string baseName = WinPath::baseName(fileName);
    const bool import = object->isDataFile(baseName) && !isImportFileName(baseName);
    {
        // The block closes this input before the archive is tried. A file that opens but cannot be
        // read to its end also leads on to the archive.
        SERI::CTextFileInput input(fileName, directory, SERI::CTextFileOutput::eBinary, import);
        if (input.isOk())
        {
            input.readSerializable(*object);
            if (input.getState() == SERI::IStreamer::eOk)
                return true;
        }
    }
    // The archive is named after the last folder: for a directory ending in "\A\B" and the file
    // "x.xml" the member is "B.zip|x.xml".
    const size_t slash = directory.rfind('\\');
    const std::string member =
        directory.substr(slash == std::string::npos ? 0 : slash + 1) + ".zip|" + fileName;
    SERI::CTextFileInput input(member, directory, SERI::CTextFileOutput::eBinary, import);
    if (!input.isOk())
        return false;
    input.readSerializable(*object);
    return input.getState() == SERI::IStreamer::eOk;
}

bool CStorageHandler::isImportFileName(const std::string& baseName) const
{
    // The catalog's own entry is asked separately, because it is not in m_catalog.
    if (makeCatalogEntry()->isImportFileName(baseName))
        return true;
    return std::any_of(m_catalog.begin(), m_catalog.end(), [&baseName](const CClassClass* entry) {
        return entry->isImportFileName(baseName);
    });
}

bool CStorageHandler::doStoreSerializable(SERI::ISerializable* object, const char* path)
{
    TCSI_ASSERT(object != nullptr && path != nullptr);
    SERI::CTextFileOutput output(path, SERI::CTextFileOutput::eBinary);
    // An output that did not open ends the request before the object is asked to write anything.
    if (!output.isOk())
        return false;
    output.writeSerializable(*object);
    // Done only once the file is whole in its place: a failure leaves the old file.
    return output.getState() == SERI::IStreamer::eOk && output.close();
}

} // namespace PLA
