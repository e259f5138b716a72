#include "serialisation/SERI/IReference.h"

#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

namespace SERI
{

void IReference::read(IInputStreamer& streamer)
{
    streamer.addReference(this);
    IComplexType::read(streamer);
}

void IReference::write(IOutputStreamer& streamer)
{
    streamer.addReference(this);
    IComplexType::write(streamer);
}

void IReference::serializeAttributes(ISerContext& context)
{
    CSimpleAttribute<std::string> alias("Alias", &m_alias, true);
    context.serialize(alias);
    CSimpleAttribute<uint16_t> objectId("ObjectId", &m_referencedId, true);
    context.serialize(objectId);
}

void IReference::setReferencedObject(IComplexType* object)
{
    m_referencedObject = object;
    if (object != nullptr)
        m_referencedId = object->getObjectId();
}

void IReference::releaseReferencedObject()
{
    delete m_referencedObject;
    m_referencedObject = nullptr;
}

bool IReference::operator==(const IReference& other) const
{
    return m_objectId == other.m_objectId && m_alias == other.m_alias &&
           m_referencedId == other.m_referencedId;
}

} // namespace SERI
