#include "serialisation/SERI/CTextFileInput.h"

#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CString2ObjStreamer.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

CTextFileInput::CTextFileInput(const std::string& fileName, int mode)
    : CTextFileInput(fileName, "", mode, false)
{
}

CTextFileInput::CTextFileInput(const std::string& fileName, const std::string& location, int mode,
                               bool import, EFileSource source)
    : m_mode(mode == CTextFileOutput::eFromName ? CTextFileOutput::modeFromName(fileName) : mode)
{
    const int readerMode = m_mode == CTextFileOutput::eText || m_mode == CTextFileOutput::eXml
                               ? m_mode
                               : CTextFileOutput::eBinary;
    BTI::ITypedReader* reader =
        new CBufferedFileReader(fileName, location, readerMode, import, source);
    TCSI_ASSERT(reader != nullptr);
    m_reader = reader;
    open();
}

CTextFileInput::CTextFileInput(RcPtr<BTI::ITypedReader> reader, int mode)
    : m_reader(reader), m_mode(mode)
{
    TCSI_ASSERT(!m_reader.isNull());
    open();
}

void CTextFileInput::open()
{
    if (!m_reader->isOk())
        return;
    BTI::ITypedReader* reader = m_reader.get();
    switch (m_mode)
    {
    case CTextFileOutput::eText:
        m_inner = std::make_unique<CString2ObjStreamer>(reader, &m_references);
        break;
    case CTextFileOutput::eXml:
    {
        const bool framed = CXmlScanner(*reader).readObjectStart();
        m_inner = std::make_unique<CXML2ObjStreamer>(reader, &m_references);
        if (!framed)
        {
            m_inner->setState(eBadFormat);
            reportFormatError(reader->getCurrentPos(), "OBJECT");
        }
        break;
    }
    default:
        m_inner = std::make_unique<CByteStream2Obj>(reader, &m_references);
        break;
    }
    TCSI_ASSERT(m_inner != nullptr);
}

CTextFileInput::~CTextFileInput()
{
    m_inner.reset();
    if (m_mode == CTextFileOutput::eXml && m_reader->isOk())
        CXmlScanner(*m_reader).readObjectEnd();
    m_references.clear();
}

bool CTextFileInput::isOk()
{
    return getState() == eOk && m_inner != nullptr && m_inner->isOk();
}

int32_t CTextFileInput::getState() const
{
    return m_inner != nullptr ? m_inner->getState() : eReadWriteError;
}

ISerContext& CTextFileInput::getContext()
{
    TCSI_ASSERT(m_inner != nullptr);
    return m_inner->getContext();
}

void CTextFileInput::releaseContext()
{
    TCSI_ASSERT(m_inner != nullptr);
    m_inner->releaseContext();
}

int CTextFileInput::getCurrentPos()
{
    return m_inner != nullptr ? m_inner->getCurrentPos() : 0;
}

void CTextFileInput::setCurrentPos(int position)
{
    if (m_inner != nullptr)
        m_inner->setCurrentPos(position);
}

IInputStreamer* CTextFileInput::source()
{
    return getState() == eOk ? m_inner.get() : nullptr;
}

void CTextFileInput::read(unsigned char& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(BTI::CByteArray& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(float& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(uint16_t& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(uint32_t& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(std::string& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(int16_t& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(int32_t& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(double& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(char& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::read(bool& value)
{
    if (IInputStreamer* inner = source())
        inner->read(value);
}

void CTextFileInput::readComplexAttribute(CComplexAttribute& attribute)
{
    if (IInputStreamer* inner = source())
        inner->readComplexAttribute(attribute);
}

void CTextFileInput::readCollection(ICollectionAttribute& attribute)
{
    if (IInputStreamer* inner = source())
        inner->readCollection(attribute);
}

void CTextFileInput::readSimpleAttribute(ISimpleAttribute& attribute)
{
    if (IInputStreamer* inner = source())
        inner->readSimpleAttribute(attribute);
}

void CTextFileInput::readComplexType(IComplexType& object)
{
    if (IInputStreamer* inner = source())
        inner->readComplexType(object);
}

void CTextFileInput::readSerializable(ISerializable& object)
{
    if (source() != nullptr)
        object.read(*this);
}

int CTextFileInput::readChars(void* data, int length)
{
    if (IInputStreamer* inner = source())
        return inner->readChars(data, length);
    return 0;
}

} // namespace SERI
