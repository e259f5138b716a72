#include "serialisation/SERI/CObj2ByteStream.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI {

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, std::vector<IReference*>* references)
    : m_context(this), m_references(references), m_writer(writer)
{
}

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, IStreamer* outer, std::vector<IReference*>* references)
    : m_context(outer), m_references(references), m_writer(writer)
{
}

void CObj2ByteStream::flush()
{
    TCSI_ASSERT(m_writer != nullptr);
    m_writer->flush();
}

int CObj2ByteStream::getCurrentPos()
{
    TCSI_ASSERT(m_writer != nullptr);
    return m_writer->getCurrentPos();
}

void CObj2ByteStream::setCurrentPos(int position)
{
    TCSI_ASSERT(m_writer != nullptr);
    m_writer->setCurrentPos(position);
}

bool CObj2ByteStream::isOk()
{
    return getState() == eOk && m_writer != nullptr && m_writer->isOk();
}

template <typename T>
void CObj2ByteStream::put(const T& value)
{
    TCSI_ASSERT(m_writer != nullptr);
    if (m_writer->isOk())
        m_writer->write(value);
}

void CObj2ByteStream::write(unsigned char value) { put(value); }
void CObj2ByteStream::write(const BTI::CByteArray& value) { put(value); }
void CObj2ByteStream::write(bool value) { put(value); }
void CObj2ByteStream::write(char value) { put(value); }
void CObj2ByteStream::write(const std::string& value) { put(value); }
void CObj2ByteStream::write(double value) { put(value); }
void CObj2ByteStream::write(float value) { put(value); }
void CObj2ByteStream::write(int32_t value) { put(value); }
void CObj2ByteStream::write(uint32_t value) { put(value); }
void CObj2ByteStream::write(int16_t value) { put(value); }
void CObj2ByteStream::write(uint16_t value) { put(value); }

void CObj2ByteStream::writeChars(const char* data, int length)
{
    TCSI_ASSERT(m_writer != nullptr);
    m_writer->writeChars(data, length);
}

void CObj2ByteStream::checkWriter()
{
    if (m_writer->isOk() || getState() != eOk)
        return;
    setState(eReadWriteError);
    reportReadWriteError(m_writer->getCurrentPos(), nullptr);
}

void CObj2ByteStream::writeComplexType(IComplexType& object)
{
    TCSI_ASSERT(m_writer != nullptr);
    write(std::string(object.getName()));
    write(object.getObjectId());
    write(object.getVersion());
    object.write(*this);
    checkWriter();
}

void CObj2ByteStream::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    TCSI_ASSERT(m_writer != nullptr);
    attribute.write(*this);
    checkWriter();
}

void CObj2ByteStream::writeCollection(ICollectionAttribute& attribute)
{
    TCSI_ASSERT(m_writer != nullptr);
    write(attribute.getSize());
    attribute.write(*this);
    checkWriter();
}

void CObj2ByteStream::writeComplexAttribute(CComplexAttribute& attribute)
{
    TCSI_ASSERT(m_writer != nullptr);
    if (attribute.isNull())
        write(std::string("NULL"));
    else
    {
        write(std::string(attribute.getTypeName()));
        attribute.write(*this);
    }
    checkWriter();
}

} // namespace SERI
