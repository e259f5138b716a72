#include "persistence/PLA/CDeflateBufferWriter.h"

#include <cstring>

namespace PLA
{

CDeflateBufferWriter::CDeflateBufferWriter(std::string& target, bool compress) : m_target(target)
{
    m_result = deflateInit(&m_stream, compress ? Z_DEFAULT_COMPRESSION : Z_NO_COMPRESSION);
    m_streamRunning = m_result == Z_OK;
    m_stream.next_out = m_block;
    m_stream.avail_out = OUTPUT_BLOCK;
}

CDeflateBufferWriter::~CDeflateBufferWriter()
{
    flush();
}

void CDeflateBufferWriter::appendBlock(size_t used)
{
    m_target.append(reinterpret_cast<const char*>(m_block), used);
    m_stream.next_out = m_block;
    m_stream.avail_out = OUTPUT_BLOCK;
}

void CDeflateBufferWriter::writeRaw(const void* data, size_t length)
{
    if (m_finished && m_result == Z_OK)
        m_result = eWrittenAfterFlush;
    if (m_result != Z_OK || length == 0)
        return;
    m_stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_stream.avail_in = static_cast<uInt>(length);
    while (m_stream.avail_in > 0 && m_result == Z_OK)
    {
        if (m_stream.avail_out == 0)
            appendBlock(OUTPUT_BLOCK);
        m_result = deflate(&m_stream, Z_NO_FLUSH);
    }
    m_stream.next_in = nullptr;
    m_stream.avail_in = 0;
}

void CDeflateBufferWriter::flush()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_result == Z_OK)
    {
        int result = Z_OK;
        while (result == Z_OK)
        {
            if (m_stream.avail_out == 0)
                appendBlock(OUTPUT_BLOCK);
            result = deflate(&m_stream, Z_FINISH);
        }
        if (result == Z_STREAM_END)
            appendBlock(OUTPUT_BLOCK - m_stream.avail_out);
        else
            m_result = result;
    }
    if (m_streamRunning)
        deflateEnd(&m_stream);
    m_streamRunning = false;
}

int CDeflateBufferWriter::getCurrentPos()
{
    return static_cast<int>(m_stream.total_out);
}

void CDeflateBufferWriter::writeLittleEndian(uint64_t value, int bytes)
{
    unsigned char buffer[8];
    for (int i = 0; i < bytes; ++i)
        buffer[i] = static_cast<unsigned char>(value >> (8 * i));
    writeRaw(buffer, static_cast<size_t>(bytes));
}

BTI::ITypedWriter& CDeflateBufferWriter::write(char value)
{
    writeRaw(&value, 1);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(unsigned char value)
{
    writeRaw(&value, 1);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(const BTI::CByteArray& value)
{
    writeLittleEndian(value.getSize(), 2);
    if (value.getSize() != 0)
        writeRaw(value.getData(), value.getSize());
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(const std::string& value)
{
    if (value.size() > VALUE_LIMIT)
    {
        if (m_result == Z_OK)
            m_result = eValueTooLong;
        return *this;
    }
    writeLittleEndian(value.size(), 2);
    writeRaw(value.data(), value.size());
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(uint16_t value)
{
    writeLittleEndian(value, 2);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(int16_t value)
{
    writeLittleEndian(static_cast<uint16_t>(value), 2);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(uint32_t value)
{
    writeLittleEndian(value, 4);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(int32_t value)
{
    writeLittleEndian(static_cast<uint32_t>(value), 4);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian(bits, 4);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian(bits, 8);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::write(bool value)
{
    writeLittleEndian(value ? 1 : 0, 2);
    return *this;
}

void CDeflateBufferWriter::setCurrentPos(int)
{
    if (m_result == Z_OK)
        m_result = Z_STREAM_ERROR;
}

void CDeflateBufferWriter::writeBytes(const void* data, int length)
{
    if (length > 0)
        writeRaw(data, static_cast<size_t>(length));
}

void CDeflateBufferWriter::writeChars(const char* data, int length)
{
    if (length > 0)
        writeRaw(data, static_cast<size_t>(length));
}

} // namespace PLA
