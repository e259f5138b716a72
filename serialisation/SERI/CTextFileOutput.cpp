#include "serialisation/SERI/CTextFileOutput.h"

#include "serialisation/SERI/CBufferedFileWriter.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/CObj2StringStreamer.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

namespace
{

const char kTextFileObjectStart[] = "<OBJECT>\r\n";
const char kTextFileObjectEnd[] = "</OBJECT>\r\n";

} // namespace

int CTextFileOutput::modeFromName(const std::string& fileName)
{
    if (containsNoCase(fileName.c_str(), "xml"))
        return eXml;
    if (containsNoCase(fileName.c_str(), "txt"))
        return eText;
    return eBinary;
}

CTextFileOutput::CTextFileOutput(const std::string& fileName, int mode)
    : CTextFileOutput(1, fileName, mode)
{
}

CTextFileOutput::CTextFileOutput(int locationFlag, const std::string& fileName, int mode)
    : m_mode(mode == eFromName ? modeFromName(fileName) : mode)
{
    const bool binary = m_mode != eText && m_mode != eXml;
    m_fileWriter = new CBufferedFileWriter(locationFlag, fileName, binary);
    TCSI_ASSERT(m_fileWriter != nullptr);
    m_writer = m_fileWriter;
    open();
}

CTextFileOutput::CTextFileOutput(RcPtr<BTI::ITypedWriter> writer, int mode)
    : m_mode(mode), m_writer(writer)
{
    TCSI_ASSERT(!m_writer.isNull() && m_writer->isOk());
    open();
}

void CTextFileOutput::open()
{
    if (!m_writer->isOk())
        return;
    BTI::ITypedWriter* writer = m_writer.get();
    switch (m_mode)
    {
    case eText:
        m_inner = std::make_unique<CObj2StringStreamer>(writer, this, &m_references);
        break;
    case eXml:
        writer->writeChars(kTextFileObjectStart, static_cast<int>(sizeof kTextFileObjectStart) - 1);
        m_inner = std::make_unique<CObj2XMLStreamer>(writer, this, &m_references);
        break;
    default:
        m_inner = std::make_unique<CObj2ByteStream>(writer, this, &m_references);
        break;
    }
    TCSI_ASSERT(m_inner != nullptr);
}

CTextFileOutput::~CTextFileOutput()
{
    if (!m_closed)
    {
        flush();
        m_inner.reset();
        if (m_mode == eXml && m_writer->isOk())
            m_writer->writeChars(kTextFileObjectEnd,
                                 static_cast<int>(sizeof kTextFileObjectEnd) - 1);
    }
    m_references.clear();
}

bool CTextFileOutput::close()
{
    if (m_closed)
        return isOk();
    flush();
    const bool complete = isOk();
    if (complete && m_mode == eXml)
        m_writer->writeChars(kTextFileObjectEnd, static_cast<int>(sizeof kTextFileObjectEnd) - 1);
    m_closed = true;
    if (m_fileWriter != nullptr)
        return complete && m_fileWriter->close();
    m_writer->flush();
    return complete && m_writer->isOk();
}

bool CTextFileOutput::isOk()
{
    if (m_closed)
        return m_writer->isOk() && getState() == eOk && m_inner != nullptr;
    return m_writer->isOk() && getState() == eOk && m_inner != nullptr && m_inner->isOk();
}

int32_t CTextFileOutput::getState() const
{
    return m_inner != nullptr ? m_inner->getState() : eReadWriteError;
}

void CTextFileOutput::flush()
{
    if (m_inner != nullptr)
        m_inner->flush();
}

int CTextFileOutput::getCurrentPos()
{
    return m_inner != nullptr ? m_inner->getCurrentPos() : 0;
}

IOutputStreamer* CTextFileOutput::target()
{
    // Writing without a file is an error of the caller; a file that failed part-way is not.
    TCSI_ASSERT(m_inner != nullptr);
    return isOk() && !m_closed ? m_inner.get() : nullptr;
}

ISerContext& CTextFileOutput::getContext()
{
    TCSI_ASSERT(m_inner != nullptr);
    return m_inner->getContext();
}

void CTextFileOutput::releaseContext()
{
    TCSI_ASSERT(m_inner != nullptr);
    m_inner->releaseContext();
}

void CTextFileOutput::setCurrentPos(int position)
{
    if (IOutputStreamer* inner = target())
        inner->setCurrentPos(position);
}

void CTextFileOutput::write(unsigned char value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(const BTI::CByteArray& value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(bool value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(char value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(const std::string& value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(double value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(float value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(int32_t value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(uint32_t value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(int16_t value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::write(uint16_t value)
{
    if (IOutputStreamer* inner = target())
        inner->write(value);
}

void CTextFileOutput::writeComplexAttribute(CComplexAttribute& attribute)
{
    if (IOutputStreamer* inner = target())
        inner->writeComplexAttribute(attribute);
}

void CTextFileOutput::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    if (IOutputStreamer* inner = target())
        inner->writeSimpleAttribute(attribute);
}

void CTextFileOutput::writeCollection(ICollectionAttribute& attribute)
{
    if (IOutputStreamer* inner = target())
        inner->writeCollection(attribute);
}

void CTextFileOutput::writeComplexType(IComplexType& object)
{
    TCSI_ASSERT(m_inner != nullptr);
    m_inner->writeComplexType(object);
}

void CTextFileOutput::writeChars(const char* data, int length)
{
    if (IOutputStreamer* inner = target())
        inner->writeChars(data, length);
}

} // namespace SERI
