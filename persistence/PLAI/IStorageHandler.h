// The request interface of the storage handler, the one place where stored objects are read
// and written. Every request but hasClass becomes an event queued to the handler's "PLA"
// thread and is answered once through its callback there; the loadObject forms wait for the
// answer themselves and so must not be called on that thread. C strings handed to a request
// must stay valid until it is answered.
#pragma once

#include "persistence/PLAI/IInstanceUpdateOperator.h"
#include "persistence/PLAI/IReceiveDataCB.h"

#include <cstdint>
#include <string>

namespace SERI
{
class IComplexType;
class IComplexTypeFactory;
} // namespace SERI

namespace PLAI
{

class IStorageHandler
{
public:
    virtual ~IStorageHandler() = default;

    virtual void deleteAllOfClass(const char* className, IReceiveDataCB* callback) = 0;
    virtual void deleteObject(const std::string& className, uint16_t objId,
                              IReceiveDataCB* callback) = 0;
    // Runs on the caller's thread: the class catalog does not change while the handler runs.
    virtual bool hasClass(const char* className) = 0;
    virtual bool loadObject(SERI::IComplexType* object, const char* className) = 0;
    virtual bool loadObject(SERI::IComplexType* object) = 0;
    virtual void registerCreator(const std::string& className,
                                 SERI::IComplexTypeFactory* creator) = 0;
    // The callback's result is the new object, which the callback's owner then owns.
    virtual void selectObject(const std::string& className, uint16_t objId,
                              SERI::IComplexTypeFactory* creator, IReceiveDataCB* callback) = 0;
    virtual void shutDown() = 0;
    virtual void storeObject(SERI::IComplexType* object, IReceiveDataCB* callback,
                             const char* className) = 0;
    virtual void storeObject(SERI::IComplexType* object, IReceiveDataCB* callback) = 0;
    virtual void updateAllOfClass(const char* className, IInstanceUpdateOperatorPtr op,
                                  IReceiveDataCB* callback) = 0;
    virtual void xchangeObject(SERI::IComplexType* object, IReceiveDataCB* callback,
                               const char* className) = 0;
};

} // namespace PLAI
