// The interface of the persistence subsystem's manager ("PLA"), through which every other
// component reaches stored objects: each operation forwards to the storage handler's request
// of the same name. The blocking loadObject forms wait on the caller's thread.
#pragma once

#include "persistence/PLAI/IReceiveDataCB.h"
#include "runtime/SYMI/ISubSystemMGR.h"

#include <cstdint>
#include <string>

namespace SERI
{
class IComplexType;
class IComplexTypeFactory;
} // namespace SERI

namespace PLAI
{

class IStorageHandler;

class IPersistenceMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IPersistenceMGR() override;
    const char* getName() const override { return "PLA"; }

    virtual void deleteObject(const std::string& className, uint16_t objId,
                              IReceiveDataCB* callback) = 0;
    // Null while there is no storage handler.
    virtual IStorageHandler* getStorageHandler() = 0;
    virtual bool hasClass(const char* className) = 0;
    virtual bool loadObject(SERI::IComplexType* object, const char* className) = 0;
    virtual bool loadObject(SERI::IComplexType* object) = 0;
    virtual void selectObject(const std::string& className, uint16_t objId,
                              SERI::IComplexTypeFactory* creator, IReceiveDataCB* callback) = 0;
    virtual void storeObject(SERI::IComplexType* object, IReceiveDataCB* callback) = 0;
    // A store of a group (groupId not 0): every file that the group's stores write is kept as
    // it was before the first of them until endStoreGroup, so a kill on the way leaves the next
    // start all of the group's objects as they were (CStoreGroupJournal). Without a group of its
    // own a manager stores plainly.
    virtual void storeObjectInGroup(SERI::IComplexType* object, uint32_t groupId,
                                    IReceiveDataCB* callback)
    {
        static_cast<void>(groupId);
        storeObject(object, callback);
    }
    // Queued behind the group's stores; any thread.
    virtual void endStoreGroup(uint32_t groupId) { static_cast<void>(groupId); }

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IPersistenceMGR* getInstance();
};

} // namespace PLAI
