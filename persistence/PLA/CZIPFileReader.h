// A reader on one member of a ZIP archive, as the container hands it out. It streams: each read
// decodes the next bytes of the member straight into the caller's buffer. A seek that moves
// the position switches it to random access, where the whole member is decoded once, at the
// next read, into a buffer of its own: only a member of at most WHOLE_MEMBER_LIMIT bytes, a
// larger one makes the reader not ok with an error that says so (a small archive may hold a
// member that inflates to gigabytes). Seeking to the end, asking tell and seeking back to 0 (the
// usual way to learn a length) keeps a fresh reader streaming. A damaged member (a deflate
// error, a CRC-32 that does not match) makes the reader not ok and its reads answer 0 from
// then on; so does the end of the member. Used by one thread at a time.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "persistence/FSAI/IReader.h"
#include "persistence/PLA/CZIPMemberDecoder.h"
#include "persistence/PLA/IZIPDataSource.h"

#include <string>
#include <vector>

namespace PLA
{

class CZIPFileReader : public FSAI::IReader
{
public:
    static constexpr uint32_t WHOLE_MEMBER_LIMIT = 64u << 20;

    // The source is shared with the container (and any other reader of the archive).
    CZIPFileReader(const RcPtr<IZIPDataSource>& source, const CZIPDirectory::CMember& member);

    int tell() override { return static_cast<int>(m_position); }
    // False after an error and once the position has reached the end of the member.
    bool isOk() override
    {
        return m_decoder.isOk() && m_refused.empty() && m_position < m_decoder.getMember().size;
    }
    int read(void* buffer, int length) override;
    // whence 0 from the start, 1 from the position, 2 to the end (the offset is not used).
    void seek(int offset, int whence) override;

    // Why the reader failed; empty while it has not.
    const std::string& getError() const
    {
        return m_refused.empty() ? m_decoder.getError() : m_refused;
    }

private:
    bool decodeWholeMember();

    RcPtr<IZIPDataSource> m_source;
    CZIPMemberDecoder m_decoder;
    uint32_t m_position = 0;
    bool m_randomAccess = false;
    bool m_haveWholeMember = false;
    std::vector<char> m_wholeMember;
    std::string m_refused;
};

} // namespace PLA
