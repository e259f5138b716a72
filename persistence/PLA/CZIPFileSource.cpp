/*
 * Gives positioned reads over a sequential file reader, remembering where the file stands so that
 * consecutive reads skip the seek.
 */
#include "persistence/PLA/CZIPFileSource.h"

namespace PLA
{

CZIPFileSource::CZIPFileSource(std::unique_ptr<FSAI::IReader> file) : m_file(std::move(file))
{
    m_file->seek(0, 2);
    const int size = m_file->tell();
    m_size = size > 0 ? static_cast<uint32_t>(size) : 0;
}

int32_t CZIPFileSource::readAt(uint32_t offset, void* buffer, int32_t length)
{
    if (length <= 0 || offset >= m_size)
        return 0;
    CMutexGuard guard(m_mutex);
    if (m_position != offset)
    {
        m_file->seek(static_cast<int>(offset), 0);
        m_position = offset;
    }
    const int count = m_file->read(buffer, length);
    if (count <= 0)
    {
        // The file's place is unknown after a failed read; -1 equals no offset, so the next read
        // seeks.
        m_position = -1;
        return 0;
    }
    m_position += count;
    return count;
}

} // namespace PLA
