#include "serialisation/SERI/CBufferedFileWriter.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/win/WinPath.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

namespace
{
constexpr int kBufferedFileWriterThreshold = 32768;
} // namespace

CBufferedFileWriter::CBufferedFileWriter(int locationFlag, const std::string& fileName, bool binary)
    : m_binary(binary)
{
    if (WinPath::climbsUp(fileName))
    {
        reportRefusedPath(fileName.c_str());
        return;
    }
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(factory != nullptr);
    // The location flag only tells whether the name holds a folder; the host ignores it.
    static_cast<void>(locationFlag);
    m_file.reset(factory->createReplacement(fileName, ""));
    TCSI_ASSERT(m_file != nullptr);
    if (!m_file->isOk())
        return;
    m_file->seek(0, 2);
    if (m_binary)
        m_inner =
            std::make_unique<CBinaryBufferWriter>(&m_output, this, kBufferedFileWriterThreshold);
    else
        m_inner =
            std::make_unique<CStringBufferWriter>(&m_output, this, kBufferedFileWriterThreshold);
}

CBufferedFileWriter::~CBufferedFileWriter()
{
    // Complete output is kept; a writer that failed leaves the old file (the replacement goes).
    if (m_file != nullptr && m_inner != nullptr && !m_closed)
        close();
    m_inner.reset();
    m_file.reset();
}

bool CBufferedFileWriter::isOk()
{
    if (m_closed)
        return m_kept;
    return m_file != nullptr && m_file->isOk() && (m_inner == nullptr || m_inner->isOk());
}

bool CBufferedFileWriter::close()
{
    if (m_closed)
        return m_kept;
    flush();
    const bool complete = isOk() && m_inner != nullptr;
    m_closed = true;
    m_kept = complete && m_file->close();
    return m_kept;
}

void CBufferedFileWriter::flush()
{
    if (m_inner == nullptr || m_closed)
        return;
    m_inner->flush();
    writeOutput();
    if (m_file->isOk())
        m_file->flush();
}

void CBufferedFileWriter::writeOutput()
{
    // Once the file has failed or is closed, what is written goes nowhere rather than piling up
    // in memory.
    if (!m_output.empty() && m_file->isOk() && !m_closed)
        m_file->write(m_output.data(), static_cast<int>(m_output.size()));
    m_output.clear();
}

int CBufferedFileWriter::getCurrentPos()
{
    TCSI_ASSERT(m_file != nullptr);
    return m_file->tell() + static_cast<int>(m_output.size());
}

template <typename T> BTI::ITypedWriter& CBufferedFileWriter::put(const T& value)
{
    TCSI_ASSERT(m_inner != nullptr);
    if (m_inner->isOk())
        m_inner->write(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::write(char value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(const char* text)
{
    return put(std::string(text != nullptr ? text : ""));
}

BTI::ITypedWriter& CBufferedFileWriter::write(const BTI::CByteArray& value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(uint16_t value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(uint32_t value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(const std::string& value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(int16_t value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(int32_t value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(float value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(double value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(unsigned char value)
{
    return put(value);
}

BTI::ITypedWriter& CBufferedFileWriter::write(bool value)
{
    return put(value);
}

void CBufferedFileWriter::setCurrentPos(int position)
{
    TCSI_ASSERT(m_file != nullptr);
    flush();
    if (!m_closed)
        m_file->seek(position, 0);
}

void CBufferedFileWriter::writeBytes(const void* data, int length)
{
    TCSI_ASSERT(m_inner != nullptr);
    m_inner->writeBytes(data, length);
}

void CBufferedFileWriter::writeChars(const char* data, int length)
{
    TCSI_ASSERT(m_inner != nullptr);
    m_inner->writeChars(data, length);
}

} // namespace SERI
