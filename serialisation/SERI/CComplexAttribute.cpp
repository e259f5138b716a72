#include "serialisation/SERI/CComplexAttribute.h"

#include "serialisation/SERI/IStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

CComplexAttribute::CComplexAttribute(const char* name, IComplexType* object)
    : m_object(object), m_name(name != nullptr ? name : "")
{
    TCSI_ASSERT(object != nullptr);
}

void CComplexAttribute::read(IInputStreamer& streamer)
{
    IComplexType* object = getObject();
    TCSI_ASSERT(object != nullptr);
    object->read(streamer);
}

void CComplexAttribute::write(IOutputStreamer& streamer)
{
    IComplexType* object = getObject();
    TCSI_ASSERT(object != nullptr);
    object->write(streamer);
}

void CComplexAttribute::accept(IStreamer& streamer)
{
    streamer.stream(*this);
}

const char* CComplexAttribute::getTypeName() const
{
    const IComplexType* object = getObject();
    return object != nullptr ? object->getName() : "";
}

IComplexType* CComplexAttribute::getObject() const
{
    return m_dynamic ? m_slotOps->get(m_slot) : m_object;
}

IComplexType* CComplexAttribute::createObject(const std::string& className)
{
    if (!m_dynamic)
        return m_object;
    m_slotOps->destroy(m_slot);
    IComplexType* created = m_factory != nullptr ? m_factory->create(className) : nullptr;
    if (created == nullptr || !m_slotOps->set(m_slot, created))
        return nullptr;
    return created;
}

void CComplexAttribute::clearObject()
{
    TCSI_ASSERT(m_dynamic);
    m_slotOps->clear(m_slot);
}

} // namespace SERI
