// The two resolution queries of the foot's sensor: 'K' (X) and 'Y' (Y), each answered within
// 5000 ms by the letter and a 32-bit value, most significant byte first, which is the bit
// pattern of an IEEE-754 single. A value is accepted only when the foot repeats it: after
// required-matches replies that equalled their predecessor it is stored in the versions record
// and reported with resolutionIs (the same 32 bits as an int); after required-matches + 1
// replies that differed from theirs the command resets itself and the reply-error rule takes
// over. Between readings the command runs again without a counter. A wrong letter stores 0 as
// the resolution before the reply-error rule. reset (before a series) clears both counts and
// the last value, so a first nonzero reading counts as a difference. Used on the
// stitch-regulator subsystem's thread.
#pragma once

#include "stitch_regulator/ASL/CZltCommand.h"

#include <cstdint>

namespace ASL
{

class CZltVersions;

class CGetResolution : public CZltCommand
{
public:
    static constexpr int TIMEOUT_MS = 5000;

    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override { checkReply(); }
    void checkReply() override;

    void setVersions(CZltVersions* versions) { m_versions = versions; }
    // ZLT_RESOLUTION_RETRY_MAX of the stitch-regulator configuration.
    void setRequiredMatches(uint16_t matches) { m_requiredMatches = matches; }
    uint16_t getRequiredMatches() const { return m_requiredMatches; }
    void reset();

    uint16_t getMatchCount() const { return m_matchCount; }
    uint16_t getMismatchCount() const { return m_mismatchCount; }

protected:
    CGetResolution(CZLTReader& reader, CZLTWriter& writer, char letter, const char* name)
        : CZltCommand(reader, writer), m_request(letter), m_name(name)
    {
    }
    virtual void store(CZltVersions& versions, float value) = 0;

private:
    uint16_t m_mismatchCount = 0;
    uint16_t m_matchCount = 0;
    uint16_t m_requiredMatches = 0;
    char m_reply[5] = {};
    char m_lastValue[4] = {};
    CZltVersions* m_versions = nullptr;
    char m_request;
    const char* m_name;
};

class CGetResolutionX : public CGetResolution
{
public:
    CGetResolutionX(CZLTReader& reader, CZLTWriter& writer)
        : CGetResolution(reader, writer, 'K', "CGetResolutionX")
    {
    }

protected:
    void store(CZltVersions& versions, float value) override;
};

class CGetResolutionY : public CGetResolution
{
public:
    CGetResolutionY(CZLTReader& reader, CZLTWriter& writer)
        : CGetResolution(reader, writer, 'Y', "CGetResolutionY")
    {
    }

protected:
    void store(CZltVersions& versions, float value) override;
};

} // namespace ASL
