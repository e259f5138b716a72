// An audio output device's report of what it plays: whether a sound is playing, its file, its
// whole length and the time played so far, in whole seconds. Nothing in this system sends or
// receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>
#include <utility>

namespace AODI
{

class CMsgAODPlayingWaveFileStateChanged : public MSGI::TMessage<CMsgAODPlayingWaveFileStateChanged>
{
    MSGI_MESSAGE(CMsgAODPlayingWaveFileStateChanged, 8)

public:
    CMsgAODPlayingWaveFileStateChanged() = default;
    CMsgAODPlayingWaveFileStateChanged(bool playing, std::string fileName, uint32_t secondsTotal,
                                       uint32_t secondsPlayed)
        : m_playing(playing), m_fileName(std::move(fileName)), m_secondsTotal(secondsTotal),
          m_secondsPlayed(secondsPlayed)
    {
    }

    bool getPlaying() const { return m_playing; }
    std::string getFileName() const { return m_fileName; }
    uint32_t getSecondsTotal() const { return m_secondsTotal; }
    uint32_t getSecondsPlayed() const { return m_secondsPlayed; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Playing", m_playing);
        SERI::declare(context, "FileName", m_fileName);
        SERI::declare(context, "SecondsTotal", m_secondsTotal);
        SERI::declare(context, "SecondsPlayed", m_secondsPlayed);
    }

private:
    bool m_playing = false;
    std::string m_fileName;
    uint32_t m_secondsTotal = 0;
    uint32_t m_secondsPlayed = 0;
};

} // namespace AODI
