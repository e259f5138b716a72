/*
 * Inflates a zlib stream piece by piece, as values are asked for. The numeric reads go through
 * readLittleEndian, strings and byte arrays through a 2-byte length and then their raw bytes, and
 * both ways end in readRaw, which alone advances the stream. m_result carries the last zlib status
 * from one read to the next, so after an error the later reads deliver nothing.
 */
#include "persistence/PLA/CInflateBufferReader.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <cstring>

namespace PLA
{

CInflateBufferReader::CInflateBufferReader(const char* data, int count)
{
    TCSI_ASSERT(data != nullptr && count >= 0);
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    m_stream.avail_in = static_cast<uInt>(count);
    // m_stream is zero-initialised in the class, which makes zlib use its default allocators.
    m_result = inflateInit(&m_stream);
    // Kept apart from m_result, which later reads overwrite: the destructor must call inflateEnd
    // even after a data error.
    m_streamRunning = m_result == Z_OK;
}

CInflateBufferReader::~CInflateBufferReader()
{
    if (m_streamRunning)
        inflateEnd(&m_stream);
}

int CInflateBufferReader::readRaw(void* buffer, size_t length)
{
    if (!isOk())
        return 0;
    // Reaching the end still counts as ok, so a record read exactly to its end stays ok; asking
    // for more turns the status into an error.
    if (m_result == Z_STREAM_END)
    {
        m_result = Z_STREAM_ERROR;
        return 0;
    }
    m_stream.next_out = static_cast<Bytef*>(buffer);
    m_stream.avail_out = static_cast<uInt>(length);
    // One inflate call may deliver less than asked. When the input runs out, inflate makes no
    // progress and returns Z_BUF_ERROR, which ends the loop. With 10 bytes asked and 6 left in the
    // stream, avail_out stays at 4 and 6 is returned.
    while (m_stream.avail_out > 0 && m_result == Z_OK)
        m_result = inflate(&m_stream, Z_NO_FLUSH);
    return static_cast<int>(length - m_stream.avail_out);
}

bool CInflateBufferReader::readLittleEndian(uint64_t& value, int bytes)
{
    unsigned char buffer[8];
    if (!isOk() || readRaw(buffer, static_cast<size_t>(bytes)) != bytes)
        return false;
    value = 0;
    // Goes from the last byte to the first: 34 12 (hex) gives 0x12, then 0x1234. bytes may be at
    // most 8, the size of buffer.
    for (int i = bytes; i-- > 0;)
        value = (value << 8) | buffer[i];
    return true;
}

BTI::ITypedReader& CInflateBufferReader::read(char& value)
{
    uint64_t bits;
    if (readLittleEndian(bits, 1))
        value = static_cast<char>(bits);
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(unsigned char& value)
{
    uint64_t bits;
    if (readLittleEndian(bits, 1))
        value = static_cast<unsigned char>(bits);
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(BTI::CByteArray& value)
{
    uint64_t size;
    if (!readLittleEndian(size, 2) || size == 0)
        return *this;
    // Filled apart from value and moved over only when complete, so a short read cannot leave half
    // an array.
    BTI::CByteArray bytes(static_cast<uint16_t>(size));
    if (readRaw(bytes.getData(), size) == static_cast<int>(size))
        value = std::move(bytes);
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(std::string& value)
{
    uint64_t size;
    if (!readLittleEndian(size, 2))
        return *this;
    value.resize(size);
    if (size != 0 && readRaw(value.data(), size) != static_cast<int>(size))
        value.clear();
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(uint16_t& value)
{
    uint64_t bits;
    if (readLittleEndian(bits, 2))
        value = static_cast<uint16_t>(bits);
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(int16_t& value)
{
    uint64_t bits;
    if (readLittleEndian(bits, 2))
        value = static_cast<int16_t>(bits);
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(uint32_t& value)
{
    uint64_t bits;
    if (readLittleEndian(bits, 4))
        value = static_cast<uint32_t>(bits);
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(int32_t& value)
{
    uint64_t bits;
    if (readLittleEndian(bits, 4))
        value = static_cast<int32_t>(bits);
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(float& value)
{
    uint64_t bits;
    if (readLittleEndian(bits, 4))
    {
        const uint32_t word = static_cast<uint32_t>(bits);
        // Copies the bit pattern; a cast would convert the number instead.
        std::memcpy(&value, &word, sizeof value);
    }
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(double& value)
{
    uint64_t bits;
    if (readLittleEndian(bits, 8))
        std::memcpy(&value, &bits, sizeof value);
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::read(bool& value)
{
    uint64_t bits;
    // A bool takes two bytes in the stream, and any bit set in them means true.
    if (readLittleEndian(bits, 2))
        value = bits != 0;
    return *this;
}

int CInflateBufferReader::readBytes(void* data, int length)
{
    TCSI_ASSERT(data != nullptr);
    // A length of 0 or less must not reach readRaw, which would take it for a read past the end or
    // cast it to a huge size.
    return length > 0 ? readRaw(data, static_cast<size_t>(length)) : 0;
}

int CInflateBufferReader::readChars(void* data, int length)
{
    return readBytes(data, length);
}

} // namespace PLA
