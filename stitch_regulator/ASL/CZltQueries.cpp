/*
 * Checks the foot's replies to the small queries and passes their values on. The shared template
 * sends the letter and calls checkReply once the reply is in m_reply. A reply that breaks its
 * format goes to rejectReply and is not reported; a good one ends the run with finish or succeed,
 * after the value report if there is one.
 */
#include "stitch_regulator/ASL/CZltQueries.h"

#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"
#include "stitch_regulator/ASL/IZltCommandExecutor.h"

#include <cstdint>

namespace ASL
{

namespace
{

// The casts to unsigned char matter where char is signed: a low byte of 0x80 or more would
// otherwise overwrite the high byte with ones. Bytes 0xFF and 0x38 give 0xFF38, which is -200.
int signed16(char high, char low)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(high) << 8 |
                                                      static_cast<unsigned char>(low)));
}

} // namespace

void CGetXYData::checkReply()
{
    if (m_reply[0] != 'Z')
    {
        rejectReply("CGetXYData", static_cast<unsigned char>(m_reply[0]), "'Z', x and y");
        return;
    }
    int x = 0;
    int y = 0;
    // The flag is true once a reply has come since reset. The first reply leaves m_lastX and
    // m_lastY untouched, so the getters still give the older values.
    if (m_firstReply)
    {
        m_lastX = x = signed16(m_reply[1], m_reply[2]);
        m_lastY = y = signed16(m_reply[3], m_reply[4]);
    }
    m_firstReply = true;
    if (getCaller() != nullptr)
        getCaller()->xyDataIs(x, y);
    finish();
}

void CGetLed::checkReply()
{
    if (m_reply[0] != 'L')
    {
        rejectReply("CGetLed", static_cast<unsigned char>(m_reply[0]), "'L', then 0 or 1");
        return;
    }
    // Without this check a 2 would be reported as LED off.
    if (m_reply[1] != 0 && m_reply[1] != 1)
    {
        rejectReply("CGetLed", static_cast<unsigned char>(m_reply[1]), "0 or 1 after 'L'");
        return;
    }
    if (getCaller() != nullptr)
        getCaller()->ledIsOn(m_reply[1] == 1);
    finish();
}

void CGetSurfaceQuality::checkReply()
{
    if (m_reply[0] != 'Q')
    {
        rejectReply("CGetSurfaceQuality", static_cast<unsigned char>(m_reply[0]),
                    "'Q' and one byte");
        return;
    }
    finish();
}

void CGetPageSize::checkReply()
{
    if (m_reply[0] != 'S')
    {
        rejectReply("CGetPageSize", static_cast<unsigned char>(m_reply[0]),
                    "'S' and the page size");
        return;
    }
    // Taken as unsigned because 128 is a valid size but negative in a signed char.
    const auto words = static_cast<unsigned char>(m_reply[1]);
    if (words == 0 || words > MAX_WORDS)
    {
        rejectReply("CGetPageSize", words, "a page size of 1 to 128 words");
        return;
    }
    if (getCaller() != nullptr)
        getCaller()->pageSizeIs(words);
    finish();
}

void CGetMode::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    getReader().resetUartDevice();
    TZltQuery::execute(callback, executor);
}

void CGetMode::checkReply()
{
    if (m_reply[0] != 'a' && m_reply[0] != 'p')
    {
        rejectReply("CGetMode", static_cast<unsigned char>(m_reply[0]), "'a' or 'p'");
        return;
    }
    if (getCaller() != nullptr)
        getCaller()->modeIs(m_reply[0]);
    finish();
}

void CGetMode::onTimeout()
{
    getWriter().onStreamSent();
    // The caller hears nothing of a retry, only of the timeout that finds MAX_RETRIES used up.
    if (getTimeoutRetries() < MAX_RETRIES)
    {
        countTimeoutRetry();
        if (getExecutor() != nullptr)
            getExecutor()->onCommandTimeout(this, getCaller());
        return;
    }
    if (getCaller() != nullptr)
        getCaller()->commandTimeoutBy(*this);
    finish();
}

void CStartMeasurement::checkReply()
{
    if (m_reply[0] != 's')
    {
        rejectReply("CStartMeasurement", static_cast<unsigned char>(m_reply[0]),
                    "'s' and two bytes");
        return;
    }
    succeed();
}

} // namespace ASL
