/*
 * Serves reads of one member either from the decoder's running output or from a fully decoded
 * buffer. Seeks only record the wanted position and perhaps the mode; the next read does the work.
 * While streaming, the position is compared with what the decoder has produced to notice a seek.
 * Once random access is on it stays on.
 */
#include "persistence/PLA/CZIPFileReader.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstring>

namespace PLA
{

CZIPFileReader::CZIPFileReader(const RcPtr<IZIPDataSource>& source,
                               const CZIPDirectory::CMember& member)
    : m_source(source), m_decoder(*source, member)
{
}

bool CZIPFileReader::decodeWholeMember()
{
    // Grown as the data comes, so a member that claims more than it holds costs no more than
    // what it holds.
    constexpr uint32_t kPiece = 1 << 16;
    const uint32_t size = m_decoder.getMember().size;
    // The refusal text is never cleared, so the reader stays not ok even after another seek. A
    // member of exactly the limit is still accepted.
    if (size > WHOLE_MEMBER_LIMIT)
    {
        m_refused = "ZIP member '" + std::string(m_decoder.getMember().name) +
                    "': " + std::to_string(size) + " bytes are more than the " +
                    std::to_string(WHOLE_MEMBER_LIMIT) +
                    " it may have to be read other than from start to end";
        return false;
    }
    // The decoder may already have streamed part of the member, and the buffer must begin at byte
    // 0.
    m_decoder.restart();
    m_wholeMember.clear();
    while (m_decoder.isOk() && m_decoder.getProduced() < size)
    {
        const uint32_t produced = m_decoder.getProduced();
        // A member of 150000 bytes grows the buffer to 65536, then 131072, then 150000.
        m_wholeMember.resize(produced + std::min(kPiece, size - produced));
        if (m_decoder.decode(m_wholeMember.data() + produced,
                             static_cast<int32_t>(m_wholeMember.size() - produced)) <= 0)
            break;
    }
    m_haveWholeMember = m_decoder.isOk() && m_decoder.getProduced() == size;
    return m_haveWholeMember;
}

int CZIPFileReader::read(void* buffer, int length)
{
    TCSI_ASSERT(buffer != nullptr);
    if (!isOk() || length <= 0)
        return 0;
    const uint32_t size = m_decoder.getMember().size;

    // A streaming reader sent back to the start simply starts again.
    if (!m_randomAccess && m_position != m_decoder.getProduced())
    {
        if (m_position == 0)
            m_decoder.restart();
        else
            m_randomAccess = true;
    }
    if (m_randomAccess)
    {
        if (!m_haveWholeMember && !decodeWholeMember())
            return 0;
        // The check at the top ensured that the position is below the size, so the subtraction
        // cannot wrap.
        const uint32_t count = std::min(static_cast<uint32_t>(length), size - m_position);
        std::memcpy(buffer, m_wholeMember.data() + m_position, count);
        m_position += count;
        return static_cast<int>(count);
    }

    const int32_t count = m_decoder.decode(buffer, length);
    // Bytes that came out together with a failure, such as a CRC-32 mismatch on the last piece,
    // are not reported and the position stays put.
    if (!m_decoder.isOk())
        return 0;
    m_position += static_cast<uint32_t>(count);
    return count;
}

void CZIPFileReader::seek(int offset, int whence)
{
    const uint32_t size = m_decoder.getMember().size;
    switch (whence)
    {
    case 0:
        if (static_cast<uint32_t>(offset) != m_position)
        {
            // Going from the end back to 0 needs no buffer, since the next read can restart the
            // decoder.
            if (!(m_position == size && offset == 0))
                m_randomAccess = true;
            m_position = static_cast<uint32_t>(offset);
        }
        break;
    case 1:
        if (offset != 0)
        {
            // A negative offset works through unsigned wrap-around: from position 100, an offset
            // of -20 gives 80.
            m_position += static_cast<uint32_t>(offset);
            m_randomAccess = true;
        }
        break;
    case 2:
        m_position = size;
        break;
    default:
        TCSI_FAIL("seek origin out of range");
    }
}

} // namespace PLA
