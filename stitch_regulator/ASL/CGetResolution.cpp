/*
 * Queries the foot again and again until enough replies equal the one before them, then stores and
 * reports the value, or gives up through the reply-error rule. checkReply takes that decision
 * after each reply. The counts and the last value carry over from run to run, so reset has to come
 * before a new series.
 */
#include "stitch_regulator/ASL/CGetResolution.h"

#include "stitch_regulator/ASL/CZltVersions.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"

#include <cstring>
#include <string>

namespace ASL
{

void CGetResolution::execute(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    begin(callback, executor);
    exchange(&m_request, 1, m_reply, 5, TIMEOUT_MS);
}

void CGetResolution::reset()
{
    m_matchCount = 0;
    m_mismatchCount = 0;
    std::memset(m_lastValue, 0, sizeof m_lastValue);
}

void CGetResolution::checkReply()
{
    if (m_reply[0] != m_request)
    {
        if (m_versions != nullptr)
            store(*m_versions, 0.0F);
        const std::string expected = std::string("'") + m_request + "' and a value";
        rejectReply(m_name, static_cast<unsigned char>(m_reply[0]), expected.c_str());
        return;
    }
    // Compared before the copy below, after which the reply would equal itself. Bytes are compared
    // instead of floats, so a NaN pattern can match too.
    const bool equal = std::memcmp(m_reply + 1, m_lastValue, sizeof m_lastValue) == 0;
    std::memcpy(m_lastValue, m_reply + 1, sizeof m_lastValue);
    if (equal)
    {
        // Matches need not be consecutive, as a differing reply leaves this count alone. With 2
        // required, the nonzero replies A, A, B, B after a reset accept B.
        ++m_matchCount;
        if (m_matchCount < m_requiredMatches)
        {
            runAgain();
            return;
        }
        uint32_t bits = 0;
        // The cast keeps bytes from 0x80 up from being sign-extended over the others. 3F 80 00 00
        // becomes 0x3F800000, which is 1.0.
        for (int i = 1; i <= 4; ++i)
            bits = (bits << 8) | static_cast<unsigned char>(m_reply[i]);
        if (m_versions != nullptr)
            store(*m_versions, CZltVersions::floatFromBits(bits));
        if (getCaller() != nullptr)
            getCaller()->resolutionIs(static_cast<int>(bits));
        finish();
        return;
    }
    ++m_mismatchCount;
    if (m_mismatchCount >= m_requiredMatches + 1)
    {
        reset();
        // The last value stays the reply's, as after every comparison.
        std::memcpy(m_lastValue, m_reply + 1, sizeof m_lastValue);
        traceRejected(m_name, static_cast<unsigned char>(m_reply[0]),
                      "the same value repeated (it kept changing)");
        onReplyError(m_name, m_reply[0]);
        return;
    }
    runAgain();
}

void CGetResolutionX::store(CZltVersions& versions, float value)
{
    versions.setSensorResolutionX(value);
}

void CGetResolutionY::store(CZltVersions& versions, float value)
{
    versions.setSensorResolutionY(value);
}

} // namespace ASL
