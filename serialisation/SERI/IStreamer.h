// The common base of the input and output streamers: the one object that knows a stream format.
//
// The object model only declares attributes; the streamer decides how each attribute, nested
// object and collection is framed and how values are encoded. A streamer never throws and never
// stops on bad input: it sets its state (2 read or write failure, 3 bad format), after which the
// stream entry points do nothing, so the rest of the object graph is skipped and the first
// failure stays visible. A streamer and its context belong to the thread that streams.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "serialisation/SERI/ISimpleAttribute.h"

#include <cstdint>
#include <vector>

namespace SERI
{

class CComplexAttribute;
class ICollectionAttribute;
class IComplexType;
class IReference;
class ISerContext;
class ISerializable;

class IStreamer
{
public:
    enum EState : int32_t
    {
        eOk = 1,
        eReadWriteError = 2,
        eBadFormat = 3
    };

    virtual ~IStreamer() = default;

    virtual void stream(ISerializable& object) = 0;
    virtual void stream(CComplexAttribute& attribute) = 0;
    virtual void stream(ICollectionAttribute& attribute) = 0;
    virtual void stream(IComplexType& object) = 0;
    virtual void stream(ISimpleAttribute& attribute) = 0;
    // getContext and releaseContext come in pairs around each object level.
    virtual void releaseContext() = 0;
    virtual ISerContext& getContext() = 0;
    // Streams the objects of the references met so far, in the order they were met.
    virtual void streamReferences() = 0;
    virtual int getCurrentPos() = 0;
    virtual bool isOk() = 0;
    // Appends the reference to the reference list, when the streamer has one.
    virtual void addReference(IReference* reference);
    virtual int32_t getState() const { return m_state; }
    virtual void setCurrentPos(int position) = 0;
    // The list given to the concrete streamer at construction; null when it collects none.
    virtual std::vector<IReference*>* getReferenceList() { return nullptr; }

    void setState(int32_t state) { m_state = state; }

    // Copies of the simple attributes a reader met with an alias, in reading order.
    std::vector<RcPtr<ISimpleAttribute>>& getAliasList() { return m_aliasList; }

private:
    std::vector<RcPtr<ISimpleAttribute>> m_aliasList;
    int32_t m_state = eOk;
};

} // namespace SERI
