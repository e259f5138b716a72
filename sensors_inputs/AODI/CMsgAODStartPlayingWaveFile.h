// Asks an audio output device to play a sound Repeat times: a wave file named by FileName
// (SoundEnum 0), or a built-in sound numbered by SoundEnum (FileName empty). The user
// interface sends it for every beep; no device in this system receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>
#include <utility>

namespace AODI
{

class CMsgAODStartPlayingWaveFile : public MSGI::TMessage<CMsgAODStartPlayingWaveFile>
{
    MSGI_MESSAGE_BASE(CMsgAODStartPlayingWaveFile, 8)

public:
    CMsgAODStartPlayingWaveFile() = default;
    CMsgAODStartPlayingWaveFile(std::string fileName, int32_t soundEnum, uint32_t repeat)
        : m_fileName(std::move(fileName)), m_soundEnum(soundEnum), m_repeat(repeat)
    {
    }

    std::string getFileName() const { return m_fileName; }
    int32_t getSoundEnum() const { return m_soundEnum; }
    uint32_t getRepeat() const { return m_repeat; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "FileName", m_fileName);
        SERI::declare(context, "SoundEnum", m_soundEnum);
        SERI::declare(context, "Repeat", m_repeat);
    }

    class CMsgAODStartPlayingWaveFileSender : public MSGI::TMsgSender<CMsgAODStartPlayingWaveFile>
    {
    public:
        // A wave file by name; returns the message's serial number.
        uint32_t send(const std::string& fileName, uint32_t repeat)
        {
            return TMsgSender::send(fileName, 0, repeat);
        }
        // A built-in sound by number.
        uint32_t send(int32_t soundEnum, uint32_t repeat)
        {
            return TMsgSender::send(std::string(), soundEnum, repeat);
        }
    };
    using CMsgAODStartPlayingWaveFileReceiver = MSGI::TMsgReceiver<CMsgAODStartPlayingWaveFile>;

private:
    std::string m_fileName;
    int32_t m_soundEnum = 0;
    uint32_t m_repeat = 0;
};

} // namespace AODI
