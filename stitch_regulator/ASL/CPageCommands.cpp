#include "stitch_regulator/ASL/CPageCommands.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/CPage.h"
#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"

#include <cstdio>
#include <string>

namespace ASL
{

void CFillBuffer::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    TCSI_ASSERT(m_page != nullptr);
    const uint32_t bytes = m_page->getByteCount();
    TCSI_ASSERT_TEXT(bytes >= 2 && bytes <= MAX_PAGE_BYTES && bytes % 2 == 0,
                     "a foot firmware page must hold 1 to 128 whole words");
    begin(callback, executor);
    m_wordCount = bytes / 2;
    m_request[0] = 'M';
    m_request[1] = static_cast<char>(m_wordCount);
    for (uint32_t i = 0; i < bytes; ++i)
        m_request[2 + i] = static_cast<char>(m_page->getByte(i));
    exchange(m_request, static_cast<int>(2 + bytes), m_reply, 5, 2000);
}

void CFillBuffer::checkReply()
{
    const auto byteAt = [this](int i) {
        return static_cast<unsigned>(static_cast<uint8_t>(m_reply[i]));
    };
    const unsigned start = byteAt(1) << 8 | byteAt(2);
    const unsigned end = byteAt(3) << 8 | byteAt(4);
    const unsigned address = m_page->getWordAddress() & 0xFFFFu;
    if (byteAt(0) != m_wordCount || start != address || end != ((address + m_wordCount) & 0xFFFFu))
    {
        char expected[80];
        std::snprintf(expected, sizeof expected,
                      "word count %u, start 0x%04X and end 0x%04X (got start 0x%04X, end 0x%04X)",
                      m_wordCount, address, (address + m_wordCount) & 0xFFFFu, start, end);
        traceRejected("CFillBuffer", static_cast<unsigned char>(m_reply[0]), expected);
        onReplyError("CFillBuffer", m_reply[0]);
        return;
    }
    succeed();
}

void CFillBuffer::onReplyError(const char*, char)
{
    getReader().resetUartDevice();
    getWriter().onStreamSent();
    fail();
}

void CFillBuffer::onStreamError(bool)
{
    getWriter().onStreamSent();
    fail();
}

void CReadProgrammMemory::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    static const char request = 'R';
    exchange(&request, 1, m_reply, 2, 100);
}

void CReadProgrammMemory::mismatch(unsigned char received, const char* expected)
{
    traceRejected("CReadProgrammMemory", received, expected);
    getReader().resetUartDevice();
    getWriter().onStreamSent();
    fail();
}

void CReadProgrammMemory::checkReply()
{
    if (m_page == nullptr || m_index < 0 ||
        static_cast<uint32_t>(m_index) + 1 >= m_page->getByteCount())
    {
        mismatch(static_cast<unsigned char>(m_reply[0]), "a word inside the page");
        return;
    }
    const auto index = static_cast<uint32_t>(m_index);
    const uint8_t high = m_page->getByte(index + 1);
    const uint8_t low = m_page->getByte(index);
    if (static_cast<uint8_t>(m_reply[0]) != high || static_cast<uint8_t>(m_reply[1]) != low)
    {
        char expected[64];
        std::snprintf(expected, sizeof expected, "the word 0x%02X%02X (got 0x%02X%02X)", high, low,
                      static_cast<uint8_t>(m_reply[0]), static_cast<uint8_t>(m_reply[1]));
        mismatch(static_cast<unsigned char>(m_reply[0]), expected);
        return;
    }
    succeed();
}

} // namespace ASL
