/*
 * Serves an archive held in memory through the same positioned reads as a file; the bytes are not
 * copied, so they must outlive the source.
 */
#include "persistence/PLA/CZIPMemorySource.h"

#include <cstring>

namespace PLA
{

CZIPMemorySource::CZIPMemorySource(const void* data, size_t size)
    : m_data(static_cast<const unsigned char*>(data)),
      m_size(size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size))
{
}

int32_t CZIPMemorySource::readAt(uint32_t offset, void* buffer, int32_t length)
{
    if (length <= 0 || offset >= m_size)
        return 0;
    // With 100 bytes held, a read of 32 at offset 90 yields 10.
    uint32_t count = m_size - offset;
    if (count > static_cast<uint32_t>(length))
        count = static_cast<uint32_t>(length);
    std::memcpy(buffer, m_data + offset, count);
    return static_cast<int32_t>(count);
}

} // namespace PLA
