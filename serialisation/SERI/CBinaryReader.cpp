#include "serialisation/SERI/CBinaryReader.h"

#include <cstring>
#include <vector>

namespace SERI
{

CBinaryReader::CBinaryReader(RcHandle<FSAI::IReader> file)
    : m_window(new char[kWindowSize]), m_current(m_window.get()), m_file(std::move(file))
{
    if (m_file.isNull() || !m_file->isOk())
        return;
    m_file->seek(0, 2);
    const int size = m_file->tell();
    m_file->seek(0, 0);
    if (!m_file->isOk() || size < 0)
        return;
    m_fileSize = size;
    m_ok = true;
    setCurrentPos(0);
}

CBinaryReader::~CBinaryReader() = default;

int CBinaryReader::getCurrentPos()
{
    return static_cast<int>(m_current - m_window.get()) + m_windowOffset;
}

void CBinaryReader::setCurrentPos(int position)
{
    if (!m_ok)
        return;
    if (position < 0 || position >= m_fileSize)
    {
        m_ok = false;
        return;
    }
    const int wanted = m_fileSize - position < kWindowSize ? m_fileSize - position : kWindowSize;
    m_file->seek(position, 0);
    const int got = m_file->read(m_window.get(), wanted);
    m_windowOffset = position;
    m_windowLength = got > 0 ? got : 0;
    m_current = m_window.get();
    // The file shrank under us: what the window lacks cannot be read.
    if (got != wanted)
        m_ok = false;
}

bool CBinaryReader::check(int width)
{
    if (m_ok)
        m_ok = getCurrentPos() + width <= m_fileSize;
    if (!m_ok)
        return false;
    if (width > kWindowSize)
        return false;
    if (m_current + width > m_window.get() + m_windowLength)
        setCurrentPos(getCurrentPos());
    return m_ok;
}

bool CBinaryReader::take(uint64_t& bits, int width)
{
    if (!check(width))
        return false;
    bits = 0;
    for (int i = 0; i < width; ++i)
        bits |= static_cast<uint64_t>(static_cast<unsigned char>(m_current[i])) << (8 * i);
    m_current += width;
    return true;
}

BTI::ITypedReader& CBinaryReader::read(char& value)
{
    uint64_t bits = 0;
    if (take(bits, 1))
        value = static_cast<char>(bits);
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(unsigned char& value)
{
    uint64_t bits = 0;
    if (take(bits, 1))
        value = static_cast<unsigned char>(bits);
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(bool& value)
{
    uint64_t bits = 0;
    if (take(bits, 2))
        value = bits != 0;
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(uint16_t& value)
{
    uint64_t bits = 0;
    if (take(bits, 2))
        value = static_cast<uint16_t>(bits);
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(int16_t& value)
{
    uint64_t bits = 0;
    if (take(bits, 2))
        value = static_cast<int16_t>(static_cast<uint16_t>(bits));
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(uint32_t& value)
{
    uint64_t bits = 0;
    if (take(bits, 4))
        value = static_cast<uint32_t>(bits);
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(int32_t& value)
{
    uint64_t bits = 0;
    if (take(bits, 4))
        value = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(float& value)
{
    uint64_t bits = 0;
    if (take(bits, 4))
    {
        const uint32_t narrow = static_cast<uint32_t>(bits);
        std::memcpy(&value, &narrow, sizeof(value));
    }
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(double& value)
{
    uint64_t bits = 0;
    if (take(bits, 8))
        std::memcpy(&value, &bits, sizeof(value));
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(std::string& value)
{
    value.clear();
    uint16_t length = 0;
    read(length);
    if (length != 0)
    {
        value.resize(length);
        value.resize(static_cast<size_t>(readBytes(value.data(), length)));
    }
    return *this;
}

BTI::ITypedReader& CBinaryReader::read(BTI::CByteArray& value)
{
    uint16_t size = 0;
    read(size);
    if (size != 0)
    {
        std::vector<char> bytes(size);
        const int got = readChars(bytes.data(), size);
        value = BTI::CByteArray(bytes.data(), static_cast<uint16_t>(got));
    }
    return *this;
}

int CBinaryReader::readBytes(void* data, int length)
{
    return readChars(data, length);
}

int CBinaryReader::readChars(void* data, int length)
{
    if (!m_ok || length <= 0)
        return 0;
    if (check(length))
    {
        std::memcpy(data, m_current, static_cast<size_t>(length));
        m_current += length;
        return length;
    }
    const int position = getCurrentPos();
    if (position >= m_fileSize)
    {
        m_ok = false;
        return 0;
    }
    const int count = length < m_fileSize - position ? length : m_fileSize - position;
    const int inWindow = m_windowLength - static_cast<int>(m_current - m_window.get());
    if (count <= inWindow)
    {
        std::memcpy(data, m_current, static_cast<size_t>(count));
        m_current += count;
        return count;
    }
    m_file->seek(position, 0);
    const int got = m_file->read(data, count);
    if (got != count || count != length)
        m_ok = false;
    if (m_ok && position + got == m_fileSize)
    {
        // A read that ends exactly at the end is complete: an empty window is parked there.
        m_windowOffset = m_fileSize;
        m_windowLength = 0;
        m_current = m_window.get();
    }
    else
        setCurrentPos(position + (got > 0 ? got : 0));
    return got > 0 ? got : 0;
}

} // namespace SERI
