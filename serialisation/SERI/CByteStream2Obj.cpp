#include "serialisation/SERI/CByteStream2Obj.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

CByteStream2Obj::CByteStream2Obj(BTI::ITypedReader* reader, std::vector<IReference*>* references)
    : m_context(this), m_references(references), m_reader(reader)
{
    TCSI_ASSERT(reader != nullptr);
}

CByteStream2Obj::CByteStream2Obj(BTI::ITypedReader* reader, IStreamer* outer,
                                 std::vector<IReference*>* references)
    : m_context(outer), m_references(references), m_reader(reader)
{
    TCSI_ASSERT(reader != nullptr);
}

void CByteStream2Obj::setCurrentPos(int position)
{
    TCSI_ASSERT(m_reader->isOk());
    m_reader->setCurrentPos(position);
}

bool CByteStream2Obj::isOk()
{
    return getState() == eOk && m_reader->isOk();
}

template <typename T> void CByteStream2Obj::get(T& value)
{
    if (m_reader->isOk())
        m_reader->read(value);
}

void CByteStream2Obj::read(unsigned char& value)
{
    get(value);
}
void CByteStream2Obj::read(BTI::CByteArray& value)
{
    get(value);
}
void CByteStream2Obj::read(float& value)
{
    get(value);
}
void CByteStream2Obj::read(uint16_t& value)
{
    get(value);
}
void CByteStream2Obj::read(uint32_t& value)
{
    get(value);
}
void CByteStream2Obj::read(std::string& value)
{
    get(value);
}
void CByteStream2Obj::read(int16_t& value)
{
    get(value);
}
void CByteStream2Obj::read(int32_t& value)
{
    get(value);
}
void CByteStream2Obj::read(double& value)
{
    get(value);
}
void CByteStream2Obj::read(char& value)
{
    get(value);
}
void CByteStream2Obj::read(bool& value)
{
    get(value);
}

int CByteStream2Obj::readChars(void* data, int length)
{
    return m_reader->readChars(data, length);
}

bool CByteStream2Obj::checkReader(const char* name)
{
    if (m_reader->isOk())
        return true;
    if (getState() == eOk)
    {
        setState(eReadWriteError);
        reportReadWriteError(m_reader->getCurrentPos(), name);
    }
    return false;
}

void CByteStream2Obj::formatError(const char* name)
{
    if (getState() == eOk)
        setState(eBadFormat);
    reportFormatError(m_reader->getCurrentPos(), name);
}

void CByteStream2Obj::readComplexType(IComplexType& object)
{
    if (!checkReader(object.getName()))
        return;
    m_scratch.clear();
    read(m_scratch);
    if (m_scratch != object.getName())
        formatError(object.getName());
    // Id and version are taken even after a wrong name; the attributes are then skipped.
    uint16_t objectId = object.getObjectId();
    read(objectId);
    object.setObjectId(objectId);
    int32_t version = object.getVersion();
    read(version);
    object.setVersion(version);
    if (!readNested(object))
        formatError(object.getName());
}

void CByteStream2Obj::readSimpleAttribute(ISimpleAttribute& attribute)
{
    attribute.read(*this);
}

void CByteStream2Obj::readCollection(ICollectionAttribute& attribute)
{
    if (!checkReader(attribute.getName()))
    {
        attribute.setSize(0);
        return;
    }
    int32_t count = 0;
    read(count);
    if (!checkReader(attribute.getName()))
    {
        attribute.setSize(0);
        return;
    }
    // A negative count can only come from a corrupt stream.
    if (count < 0)
    {
        attribute.setSize(0);
        formatError(attribute.getName());
        return;
    }
    attribute.setSize(count);
    if (!readNested(attribute))
    {
        attribute.setSize(0);
        formatError(attribute.getName());
    }
}

void CByteStream2Obj::readComplexAttribute(CComplexAttribute& attribute)
{
    if (!checkReader(attribute.getName()))
        return;
    std::string className;
    read(className);
    if (className == "NULL")
    {
        // Only a dynamic slot can be empty; for an object held in place the stream is wrong.
        if (attribute.isDynamic())
            attribute.clearObject();
        else
            formatError(attribute.getName());
        return;
    }
    if (attribute.createObject(className) == nullptr || !readNested(attribute))
        formatError(attribute.getName());
}

} // namespace SERI
