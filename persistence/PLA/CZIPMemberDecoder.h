// Turns the data of one ZIP member back into the member's bytes: stored data is copied, any
// other method is inflated as raw deflate. The data is read from the archive's source in pieces
// of at most 4096 bytes, straight into the caller's buffer; the CRC-32 of everything produced
// is checked against the directory when the last byte of the member comes out, and a mismatch,
// a deflate error or data that ends early is an error that stops the decoder for good.
// Used by the one thread that reads the member.
#pragma once

#include "persistence/PLA/CZIPDirectory.h"
#include "persistence/PLA/IZIPDataSource.h"

#include <zlib.h>

#include <cstdint>
#include <string>

namespace PLA
{

class CZIPMemberDecoder
{
public:
    static constexpr uint32_t INPUT_BLOCK = 4096;

    // The source must outlive the decoder; the member record is copied.
    CZIPMemberDecoder(IZIPDataSource& source, const CZIPDirectory::CMember& member);
    ~CZIPMemberDecoder();
    CZIPMemberDecoder(const CZIPMemberDecoder&) = delete;
    CZIPMemberDecoder& operator=(const CZIPMemberDecoder&) = delete;

    // Goes back to the member's first byte (and out of an error state).
    void restart();

    // Produces the next bytes of the member into buffer, at most length and never more than
    // the member has left; answers how many were produced (those are valid even when the
    // decoder failed while producing them).
    int32_t decode(void* buffer, int32_t length);

    bool isOk() const { return m_state != eError; }
    uint32_t getProduced() const { return m_produced; }
    const CZIPDirectory::CMember& getMember() const { return m_member; }
    const std::string& getError() const { return m_error; }

private:
    enum EState
    {
        eError = 0,
        eMoreInput = 1,
        eStreamEnded = 2
    };

    bool refill();
    void endStream();
    void account(const unsigned char* data, uint32_t count);
    void fail(const std::string& text);

    IZIPDataSource& m_source;
    const CZIPDirectory::CMember m_member;
    EState m_state = eError;
    uint32_t m_consumed = 0;
    uint32_t m_produced = 0;
    uint32_t m_crc = 0;
    bool m_streamRunning = false;
    z_stream m_stream{};
    std::string m_error;
    unsigned char m_input[INPUT_BLOCK];
};

} // namespace PLA
