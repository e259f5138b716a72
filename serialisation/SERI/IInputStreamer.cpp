#include "serialisation/SERI/IInputStreamer.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IReference.h"

namespace SERI
{

void IInputStreamer::stream(ISerializable& object)
{
    if (getState() == eOk)
        readSerializable(object);
}

void IInputStreamer::stream(CComplexAttribute& attribute)
{
    if (getState() == eOk)
        readComplexAttribute(attribute);
}

void IInputStreamer::stream(ICollectionAttribute& attribute)
{
    if (getState() == eOk)
        readCollection(attribute);
}

void IInputStreamer::stream(IComplexType& object)
{
    if (getState() == eOk)
        readComplexType(object);
}

void IInputStreamer::stream(ISimpleAttribute& attribute)
{
    if (getState() == eOk)
        readSimpleAttribute(attribute);
}

void IInputStreamer::streamReferences()
{
    std::vector<IReference*>* list = getReferenceList();
    if (list == nullptr)
        return;
    // Index, not iterator: reading an object may meet further references.
    bool ok = getState() == eOk;
    for (std::size_t i = 0; i < list->size() && ok; ++i)
    {
        IReference* reference = (*list)[i];
        IComplexType* object = reference->createReferencedObject();
        if (object != nullptr)
        {
            stream(*object);
            ok = getState() == eOk;
        }
        reference->setReferencedObject(object);
    }
}

void IInputStreamer::readSerializable(ISerializable& object)
{
    object.read(*this);
}

} // namespace SERI
