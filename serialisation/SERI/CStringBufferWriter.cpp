#include "serialisation/SERI/CStringBufferWriter.h"

#include "serialisation/SERI/CBase64.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace SERI
{

namespace
{

// Whether any of the eight bytes of word is c.
bool hasByte(uint64_t word, char c)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// Stores c at out, behind a backslash when it is a quote or a backslash; answers the next place.
char* putEscaped(char* out, char c)
{
    if (c == '"' || c == '\\')
        *out++ = '\\';
    *out++ = c;
    return out;
}

} // namespace

CStringBufferWriter::CStringBufferWriter(std::string* target, IStringBufferCB* callback,
                                         int threshold)
    : ABufferWriter(target, callback, threshold)
{
}

void CStringBufferWriter::makeRoom()
{
    handOverAbove(kPendingLimit);
}

void CStringBufferWriter::put(char c)
{
    handOverAbove(kBufferSize - 1);
    m_buffer[m_pending++] = c;
}

void CStringBufferWriter::format(const char* format, ...)
{
    makeRoom();
    va_list args;
    va_start(args, format);
    // After makeRoom at least 32 characters are free, more than any number needs.
    const int written = std::vsnprintf(
        m_buffer + m_pending, static_cast<std::size_t>(kBufferSize - m_pending), format, args);
    va_end(args);
    // A cut text keeps what fitted, less the terminating zero.
    const int room = kBufferSize - m_pending - 1;
    if (written > 0)
        m_pending += written <= room ? written : room;
}

void CStringBufferWriter::putInteger(int32_t value)
{
    // Same text as "%d " / "%u ", without the C library's format interpretation.
    makeRoom();
    char* end = std::to_chars(m_buffer + m_pending, m_buffer + kBufferSize, value).ptr;
    *end++ = ' ';
    m_pending = static_cast<int>(end - m_buffer);
}

void CStringBufferWriter::putUnsigned(uint32_t value)
{
    makeRoom();
    char* end = std::to_chars(m_buffer + m_pending, m_buffer + kBufferSize, value).ptr;
    *end++ = ' ';
    m_pending = static_cast<int>(end - m_buffer);
}

void CStringBufferWriter::putScientific(double value)
{
    // The standard conversion rounds exactly as the C library's "%e" does; infinities and NaNs
    // keep the C library's spelling.
    if (!std::isfinite(value))
    {
        format("%e ", value);
        return;
    }
    makeRoom();
    char* end = std::to_chars(m_buffer + m_pending, m_buffer + kBufferSize, value,
                              std::chars_format::scientific, 6)
                    .ptr;
    *end++ = ' ';
    m_pending = static_cast<int>(end - m_buffer);
}

BTI::ITypedWriter& CStringBufferWriter::write(char value)
{
    makeRoom();
    put(value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(const char* text)
{
    putQuoted(text != nullptr ? std::string_view(text) : std::string_view());
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(const BTI::CByteArray& value)
{
    return write(CBase64::encode(value.getData(), value.getSize()));
}

BTI::ITypedWriter& CStringBufferWriter::write(uint16_t value)
{
    putUnsigned(value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(uint32_t value)
{
    putUnsigned(value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(const std::string& value)
{
    putQuoted(value);
    return *this;
}

void CStringBufferWriter::putQuoted(std::string_view value)
{
    makeRoom();
    put('"');
    const char* in = value.data();
    const char* const last = in + value.size();
    // A short text, even with every character escaped and eight bytes stored past its end, fits
    // in what is free: it goes eight characters at a time, each eight without a quote or a
    // backslash in one store.
    if (value.size() * 2 + 8 < static_cast<std::size_t>(kBufferSize - 1 - m_pending))
    {
        char* out = m_buffer + m_pending;
        while (in != last)
        {
            const std::size_t count = std::min<std::size_t>(8, static_cast<std::size_t>(last - in));
            char bytes[8] = {};
            for (std::size_t i = 0; i < count; ++i)
                bytes[i] = in[i];
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            if (!hasByte(word, '"') && !hasByte(word, '\\'))
            {
                std::memcpy(out, bytes, 8);
                out += count;
                in += count;
                continue;
            }
            for (std::size_t i = 0; i < count; ++i)
                out = putEscaped(out, *in++);
        }
        m_pending = static_cast<int>(out - m_buffer);
        put('"');
        return;
    }
    // Otherwise copied in runs up to the buffer's end, each character with room for its escape.
    while (in != last)
    {
        handOverAbove(kBufferSize - 3);
        char* out = m_buffer + m_pending;
        const char* const end = m_buffer + kBufferSize - 1;
        while (in != last && out < end)
            out = putEscaped(out, *in++);
        m_pending = static_cast<int>(out - m_buffer);
    }
    put('"');
}

BTI::ITypedWriter& CStringBufferWriter::write(int16_t value)
{
    putInteger(value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(int32_t value)
{
    putInteger(value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(float value)
{
    putScientific(static_cast<double>(value));
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(double value)
{
    putScientific(value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(unsigned char value)
{
    makeRoom();
    put(static_cast<char>(value));
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::write(bool value)
{
    putInteger(value ? 1 : 0);
    return *this;
}

void CStringBufferWriter::writeChars(const char* data, int length)
{
    if (data == nullptr || length <= 0)
        return;
    // Markup comes in small pieces between the values: it joins them in the buffer.
    makeRoom();
    if (length <= kBufferSize - m_pending)
    {
        std::memcpy(m_buffer + m_pending, data, static_cast<std::size_t>(length));
        m_pending += length;
        return;
    }
    writeBytes(data, length);
}

} // namespace SERI
