/*
 * Decodes a member step by step, with the zlib stream record serving as the input cursor for
 * stored data too. Each decode call refills the input block when it runs dry, writes to the
 * caller's buffer, then passes the new bytes to the running CRC-32. Failures go through one place,
 * which keeps the first message and frees the inflate state. Only a restart leaves the error
 * state.
 */
#include "persistence/PLA/CZIPMemberDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace PLA
{

CZIPMemberDecoder::CZIPMemberDecoder(IZIPDataSource& source, const CZIPDirectory::CMember& member)
    : m_source(source), m_member(member)
{
    restart();
}

CZIPMemberDecoder::~CZIPMemberDecoder()
{
    endStream();
}

void CZIPMemberDecoder::endStream()
{
    // The flag keeps inflateEnd to one call per successful start, as this runs from restart,
    // failure, stream end and the destructor.
    if (m_streamRunning)
        inflateEnd(&m_stream);
    m_streamRunning = false;
}

void CZIPMemberDecoder::fail(const std::string& text)
{
    if (m_state == eError)
        return;
    m_state = eError;
    m_error = "ZIP member '" + std::string(m_member.name) + "': " + text;
    endStream();
}

void CZIPMemberDecoder::restart()
{
    endStream();
    m_state = eMoreInput;
    m_error.clear();
    m_consumed = 0;
    m_produced = 0;
    m_crc = 0;
    // Zeroing the record also drops input left over from before the restart.
    m_stream = z_stream{};
    if (m_member.method != 0)
    {
        // Negative window bits tell zlib to expect raw deflate, without a zlib header or trailer.
        const int result = inflateInit2(&m_stream, -MAX_WBITS);
        if (result != Z_OK)
            return fail("inflate cannot start (zlib code " + std::to_string(result) + ")");
        m_streamRunning = true;
    }
    // An empty member never produces a byte that would trigger the check, so its CRC-32 is
    // compared here.
    if (m_member.size == 0)
        account(m_input, 0);
}

bool CZIPMemberDecoder::refill()
{
    // A member with 10000 bytes of data is fetched as 4096, 4096 and 1808. A short read counts as
    // a failure.
    const uint32_t count = std::min(m_member.compressedSize - m_consumed, INPUT_BLOCK);
    if (m_source.readAt(m_member.dataOffset + m_consumed, m_input, static_cast<int32_t>(count)) !=
        static_cast<int32_t>(count))
    {
        fail("data cannot be read at offset " + std::to_string(m_member.dataOffset + m_consumed));
        return false;
    }
    m_consumed += count;
    m_stream.next_in = m_input;
    m_stream.avail_in = count;
    return true;
}

void CZIPMemberDecoder::account(const unsigned char* data, uint32_t count)
{
    m_crc = static_cast<uint32_t>(crc32(m_crc, data, count));
    m_produced += count;
    if (m_produced == m_member.size && m_crc != m_member.crc)
    {
        char text[96];
        std::snprintf(text, sizeof text, "CRC-32 %08x of the data differs from %08x",
                      static_cast<unsigned>(m_crc), static_cast<unsigned>(m_member.crc));
        fail(text);
    }
}

int32_t CZIPMemberDecoder::decode(void* buffer, int32_t length)
{
    if (m_state == eError || length <= 0)
        return 0;
    // Capping at what the member has left keeps the output within its stated size; once all is
    // produced, this is 0 and so is the answer.
    const uint32_t wanted = std::min(static_cast<uint32_t>(length), m_member.size - m_produced);
    auto* out = static_cast<unsigned char*>(buffer);
    uint32_t room = wanted;

    if (m_member.method == 0)
    {
        while (room > 0)
        {
            if (m_stream.avail_in == 0 && !refill())
                break;
            const uint32_t count = std::min(room, m_stream.avail_in);
            std::memcpy(out + (wanted - room), m_stream.next_in, count);
            m_stream.next_in += count;
            m_stream.avail_in -= count;
            room -= count;
        }
    }
    else
    {
        m_stream.next_out = out;
        m_stream.avail_out = wanted;
        while (m_stream.avail_out > 0 && m_state == eMoreInput)
        {
            // When all input is consumed, inflate still runs, as it may hold output that did not
            // fit before.
            if (m_stream.avail_in == 0 && m_consumed < m_member.compressedSize && !refill())
                break;
            const int result = inflate(&m_stream, Z_SYNC_FLUSH);
            if (result == Z_STREAM_END)
            {
                m_state = eStreamEnded;
                // Freeing the inflate state leaves the count of unused output room intact, which
                // is read after the loop.
                endStream();
            }
            else if (result == Z_BUF_ERROR && m_consumed == m_member.compressedSize)
                fail("data ends inside the deflate stream");
            else if (result != Z_OK)
                fail(std::string("inflate fails: ") +
                     (m_stream.msg != nullptr ? m_stream.msg : std::to_string(result).c_str()));
        }
        room = m_stream.avail_out;
    }

    const uint32_t produced = wanted - room;
    // After an error the bytes are counted but not added to the CRC-32, so the first error stands.
    if (produced > 0 && m_state != eError)
        account(out, produced);
    else
        m_produced += produced;
    if (m_state == eStreamEnded && m_produced < m_member.size)
        fail("deflate stream ends after " + std::to_string(m_produced) + " of " +
             std::to_string(m_member.size) + " bytes");
    return static_cast<int32_t>(produced);
}

} // namespace PLA
