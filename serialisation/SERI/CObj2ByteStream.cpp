#include "serialisation/SERI/CObj2ByteStream.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, std::vector<IReference*>* references)
    : AWriterStreamer(writer, this, references)
{
}

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, IStreamer* outer,
                                 std::vector<IReference*>* references)
    : AWriterStreamer(writer, outer, references)
{
}

bool CObj2ByteStream::isOk()
{
    return getState() == eOk && getWriter() != nullptr && getWriter()->isOk();
}

void CObj2ByteStream::write(unsigned char value)
{
    put(value);
}
void CObj2ByteStream::write(const BTI::CByteArray& value)
{
    put(value);
}
void CObj2ByteStream::write(bool value)
{
    put(value);
}
void CObj2ByteStream::write(char value)
{
    put(value);
}
void CObj2ByteStream::write(const std::string& value)
{
    put(value);
}
void CObj2ByteStream::write(double value)
{
    put(value);
}
void CObj2ByteStream::write(float value)
{
    put(value);
}
void CObj2ByteStream::write(int32_t value)
{
    put(value);
}
void CObj2ByteStream::write(uint32_t value)
{
    put(value);
}
void CObj2ByteStream::write(int16_t value)
{
    put(value);
}
void CObj2ByteStream::write(uint16_t value)
{
    put(value);
}

void CObj2ByteStream::checkWriter()
{
    if (getWriter()->isOk() || getState() != eOk)
        return;
    setState(eReadWriteError);
    reportReadWriteError(getWriter()->getCurrentPos(), nullptr);
}

void CObj2ByteStream::writeComplexType(IComplexType& object)
{
    TCSI_ASSERT(getWriter() != nullptr);
    write(std::string(object.getName()));
    write(object.getObjectId());
    write(object.getVersion());
    object.write(*this);
    checkWriter();
}

void CObj2ByteStream::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    attribute.write(*this);
    checkWriter();
}

void CObj2ByteStream::writeCollection(ICollectionAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
    write(attribute.getSize());
    attribute.write(*this);
    checkWriter();
}

void CObj2ByteStream::writeComplexAttribute(CComplexAttribute& attribute)
{
    TCSI_ASSERT(getWriter() != nullptr);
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
