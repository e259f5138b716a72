// The persistence requests (ids 4601 to 4613): each carries one request of the storage
// handler's interface to its "PLA" thread. Strings of class names given as std::string are
// copied into the event; C strings stay the requester's, who keeps them until answered.
// Callbacks are not owned; each is answered exactly once. Every class comes from a fixed pool of
// its own.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "persistence/PLAI/IInstanceUpdateOperator.h"
#include "persistence/PLAI/IReceiveDataCB.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>
#include <string>

namespace SERI
{
class IComplexType;
class IComplexTypeFactory;
class ISerializable;
} // namespace SERI

namespace PLA
{

// The callback of a request, answered at most once. An event dropped unanswered (refused by
// the queue, or left after shutDown) answers 2 when it is destroyed.
class CPALAnswer
{
public:
    CPALAnswer() = default;
    ~CPALAnswer() { setState(PLAI::IReceiveDataCB::eFailed); }
    CPALAnswer(const CPALAnswer&) = delete;
    CPALAnswer& operator=(const CPALAnswer&) = delete;

    void setCallback(PLAI::IReceiveDataCB* callback) { m_callback = callback; }
    PLAI::IReceiveDataCB* getCallback() const { return m_callback; }
    void setState(int32_t state)
    {
        if (m_callback != nullptr && !m_answered)
        {
            m_answered = true;
            m_callback->setState(state);
        }
    }
    void setResult(intptr_t result)
    {
        if (m_callback != nullptr && !m_answered)
        {
            m_answered = true;
            m_callback->setResult(result);
        }
    }

private:
    PLAI::IReceiveDataCB* m_callback = nullptr;
    bool m_answered = false;
};

struct evPALSelectObject : OMEventOf<4601>
{
    CMEMORYPOOL_DECLARE(evPALSelectObject)
    std::string className;
    uint16_t objId = 0;
    SERI::IComplexTypeFactory* creator = nullptr;
    CPALAnswer answer;
};

struct evPALDeleteObject : OMEventOf<4602>
{
    CMEMORYPOOL_DECLARE(evPALDeleteObject)
    std::string className;
    uint16_t objId = 0;
    CPALAnswer answer;
};

struct evPALStoreObject : OMEventOf<4603>
{
    CMEMORYPOOL_DECLARE(evPALStoreObject)
    SERI::IComplexType* object = nullptr;
    CPALAnswer answer;
    const char* className = nullptr;
    const char* importFileName = nullptr;
    // The store group it belongs to; 0: none.
    uint32_t groupId = 0;
};

// The stores of the group are done.
struct evPALEndStoreGroup : OMEventOf<4614>
{
    CMEMORYPOOL_DECLARE(evPALEndStoreGroup)
    uint32_t groupId = 0;
};

struct evPALRegisterCreator : OMEventOf<4604>
{
    CMEMORYPOOL_DECLARE(evPALRegisterCreator)
    std::string className;
    SERI::IComplexTypeFactory* creator = nullptr;
};

struct evPALShutDown : OMEventOf<4605>
{
    CMEMORYPOOL_DECLARE(evPALShutDown)
};

struct evPALLoadObject : OMEventOf<4606>
{
    CMEMORYPOOL_DECLARE(evPALLoadObject)
    SERI::IComplexType* object = nullptr;
    CPALAnswer answer;
    const char* className = nullptr;
    const char* importFileName = nullptr;
};

struct evPALassignNewObjectId : OMEventOf<4607>
{
    CMEMORYPOOL_DECLARE(evPALassignNewObjectId)
    const char* className = nullptr;
    uint16_t* idDestination = nullptr;
    CPALAnswer answer;
};

struct evPALstoreSerializable : OMEventOf<4608>
{
    CMEMORYPOOL_DECLARE(evPALstoreSerializable)
    SERI::ISerializable* object = nullptr;
    const char* path = nullptr;
    CPALAnswer answer;
};

struct evPALloadSerializable : OMEventOf<4609>
{
    CMEMORYPOOL_DECLARE(evPALloadSerializable)
    SERI::ISerializable* object = nullptr;
    const char* fileName = nullptr;
    const char* folder = nullptr;
    CPALAnswer answer;
};

struct evPALStoreCatalog : OMEventOf<4610>
{
    CMEMORYPOOL_DECLARE(evPALStoreCatalog)
    CPALAnswer answer;
};

struct evPALUpdateAllOfClass : OMEventOf<4611>
{
    CMEMORYPOOL_DECLARE(evPALUpdateAllOfClass)
    const char* className = nullptr;
    PLAI::IInstanceUpdateOperatorPtr op;
    CPALAnswer answer;
};

struct evPALdeleteAllOfClass : OMEventOf<4612>
{
    CMEMORYPOOL_DECLARE(evPALdeleteAllOfClass)
    const char* className = nullptr;
    CPALAnswer answer;
};

struct evPALxchangeObject : OMEventOf<4613>
{
    CMEMORYPOOL_DECLARE(evPALxchangeObject)
    SERI::IComplexType* object = nullptr;
    CPALAnswer answer;
    const char* className = nullptr;
};

} // namespace PLA
