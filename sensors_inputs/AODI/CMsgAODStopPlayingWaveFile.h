// Asks an audio output device to stop the sound it plays. Nothing in this system sends or
// receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace AODI
{

class CMsgAODStopPlayingWaveFile : public MSGI::TMessage<CMsgAODStopPlayingWaveFile>
{
    MSGI_MESSAGE(CMsgAODStopPlayingWaveFile, 8)
};

} // namespace AODI
