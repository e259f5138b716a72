#include "serialisation/SERI/CBinaryBufferWriter.h"

#include <cstring>
#include <type_traits>

namespace SERI
{

CBinaryBufferWriter::CBinaryBufferWriter(std::string* target, IStringBufferCB* callback,
                                         int threshold)
    : ABufferWriter(target, callback, threshold)
{
}

// Little-endian whatever the host: the bytes are taken from the value's unsigned image.
template <typename T> void CBinaryBufferWriter::stage(T value)
{
    if (!m_ok)
        return;
    handOverAbove(kStagedLimit);
    using Image = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t,
                           std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    Image image;
    std::memcpy(&image, &value, sizeof image);
    for (std::size_t i = 0; i < sizeof image; ++i)
        m_buffer[m_pending++] = static_cast<char>(static_cast<unsigned char>(image >> (8 * i)));
}

BTI::ITypedWriter& CBinaryBufferWriter::write(char value)
{
    stage(value);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (!fitsLength(length))
        return *this;
    stage(static_cast<uint16_t>(length));
    writeChars(text, static_cast<int>(length));
    return *this;
}

// A length that does not fit 16 bits would misplace every byte after it: nothing is written
// and the writer is no longer ok, which the streamer reports as a write error.
bool CBinaryBufferWriter::fitsLength(std::size_t length)
{
    if (length > kMaxLength)
        m_ok = false;
    return m_ok;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(const BTI::CByteArray& value)
{
    stage(value.getSize());
    writeChars(reinterpret_cast<const char*>(value.getData()), value.getSize());
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(uint16_t value)
{
    stage(value);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(uint32_t value)
{
    stage(value);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(const std::string& value)
{
    if (!fitsLength(value.size()))
        return *this;
    stage(static_cast<uint16_t>(value.size()));
    if (!value.empty())
        writeBytes(value.data(), static_cast<int>(value.size()));
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(int16_t value)
{
    stage(value);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(int32_t value)
{
    stage(value);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(float value)
{
    stage(value);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(double value)
{
    stage(value);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(unsigned char value)
{
    stage(value);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::write(bool value)
{
    stage(static_cast<uint16_t>(value ? 1 : 0));
    return *this;
}

void CBinaryBufferWriter::writeChars(const char* data, int length)
{
    writeBytes(data, length);
}

} // namespace SERI
