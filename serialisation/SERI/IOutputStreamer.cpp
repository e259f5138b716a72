#include "serialisation/SERI/IOutputStreamer.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IReference.h"

namespace SERI
{

void IOutputStreamer::stream(ISerializable& object)
{
    if (getState() == eOk)
        writeSerializable(object);
}

void IOutputStreamer::stream(CComplexAttribute& attribute)
{
    if (getState() == eOk)
        writeComplexAttribute(attribute);
}

void IOutputStreamer::stream(ICollectionAttribute& attribute)
{
    if (getState() == eOk)
        writeCollection(attribute);
}

void IOutputStreamer::stream(IComplexType& object)
{
    if (getState() == eOk)
        writeComplexType(object);
}

void IOutputStreamer::stream(ISimpleAttribute& attribute)
{
    if (getState() == eOk)
        writeSimpleAttribute(attribute);
}

void IOutputStreamer::streamReferences()
{
    std::vector<IReference*>* list = getReferenceList();
    if (list == nullptr)
        return;
    // Index, not iterator: streaming an object may meet further references.
    for (std::size_t i = 0; i < list->size() && getState() == eOk; ++i)
    {
        if (IComplexType* object = (*list)[i]->getReferencedObject())
            stream(*object);
    }
}

void IOutputStreamer::writeSerializable(ISerializable& object)
{
    object.write(*this);
}

} // namespace SERI
