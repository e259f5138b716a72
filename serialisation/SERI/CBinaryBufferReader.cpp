/*
 * Reads typed values from a block of memory it does not copy, moving a position forward and
 * keeping an ok flag. Numbers go through fixed, which takes a value whole or not at all; strings
 * and byte arrays read a 16-bit length first and then take their content through readBytes, which
 * may deliver less. Once the flag is false, fixed reads nothing more until setCurrentPos accepts a
 * position.
 */
#include "serialisation/SERI/CBinaryBufferReader.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <cstring>
#include <type_traits>

namespace SERI
{

// An empty block starts out not ok, so even the first read fails.
CBinaryBufferReader::CBinaryBufferReader(const char* data, int size)
    : m_start(data), m_ok(size > 0), m_size(size)
{
    TCSI_ASSERT(data != nullptr);
    TCSI_ASSERT(size >= 0);
}

bool CBinaryBufferReader::check(int count)
{
    // A failure sticks. Comparing with the bytes left, rather than adding count to the position,
    // cannot overflow.
    if (m_ok)
        m_ok = count <= m_size - m_position;
    return m_ok;
}

template <typename T> void CBinaryBufferReader::fixed(T& value)
{
    // On a short block the value and the position stay as they were: at position 8 of 10, a 4-byte
    // read takes nothing.
    if (!check(static_cast<int>(sizeof(T))))
        return;
    using Image = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t,
                           std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    // Builds the number lowest byte first whatever the host's byte order: 34 12 becomes 0x1234.
    // The memcpy then carries the bits over unchanged, which also serves float, double and signed
    // types.
    Image image = 0;
    for (std::size_t i = 0; i < sizeof image; ++i)
        image |= static_cast<Image>(
            static_cast<Image>(static_cast<unsigned char>(m_start[m_position + int(i)]))
            << (8 * i));
    std::memcpy(&value, &image, sizeof value);
    m_position += static_cast<int>(sizeof(T));
}

BTI::ITypedReader& CBinaryBufferReader::read(char& value)
{
    fixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(unsigned char& value)
{
    fixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(uint16_t& value)
{
    fixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(uint32_t& value)
{
    fixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(int16_t& value)
{
    fixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(int32_t& value)
{
    fixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(float& value)
{
    fixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(double& value)
{
    fixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(bool& value)
{
    uint16_t number = 0;
    // A bool takes two bytes, and any bit set means true. On a short block the value keeps what it
    // had.
    if (check(2))
    {
        fixed(number);
        value = number != 0;
    }
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(std::string& value)
{
    value.clear();
    // Stays 0 when the length itself cannot be read, so the result is then an empty string.
    uint16_t length = 0;
    fixed(length);
    if (length != 0)
    {
        value.resize(length);
        const int got = readBytes(value.data(), length);
        value.resize(static_cast<std::size_t>(got));
        // A length without its characters is a truncated block, not a shorter string.
        if (got < length)
            m_ok = false;
    }
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::read(BTI::CByteArray& value)
{
    uint16_t size = 0;
    fixed(size);
    if (size != 0)
    {
        BTI::CByteArray bytes(size);
        const int got = readChars(bytes.getData(), size);
        // A short block: keep what came rather than undefined bytes, and say so.
        value = got == size ? std::move(bytes)
                            : BTI::CByteArray(bytes.getData(), static_cast<uint16_t>(got));
        if (got < size)
            m_ok = false;
    }
    return *this;
}

int CBinaryBufferReader::readBytes(void* data, int length)
{
    if (length <= 0)
        return 0;
    TCSI_ASSERT(data != nullptr);
    // Only bytes that are not there make the reader not ok: a read that ends exactly at the end
    // of the block is complete.
    if (m_position >= m_size)
    {
        m_ok = false;
        return 0;
    }
    // Takes what is there: at position 8 of 10, a request for 4 copies 2, moves to 10, returns 2
    // and clears the flag.
    const int count = length < m_size - m_position ? length : m_size - m_position;
    std::memcpy(data, m_start + m_position, static_cast<std::size_t>(count));
    m_position += count;
    // Bytes are copied even after an earlier failure, but success here does not hide that failure.
    m_ok = m_ok && count == length;
    return count;
}

int CBinaryBufferReader::readChars(void* data, int length)
{
    return readBytes(data, length);
}

void CBinaryBufferReader::setCurrentPos(int position)
{
    TCSI_ASSERT(position >= 0);
    // The end itself is refused too, and the old position is kept.
    if (position >= m_size)
    {
        m_ok = false;
        return;
    }
    m_position = position;
    // Clears an earlier failure, so reading can resume from the new position.
    m_ok = true;
}

} // namespace SERI
