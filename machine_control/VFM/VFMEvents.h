// The events of the key code handlers (id 1802).
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

namespace VFM
{

// A key triggered a function: the audio feedback handler plays the feedback sound. At most one
// is alive at a time (CKeyCodeHandler::requestAudioFeedback), from a pool of 32.
class VFMevAudioFeedback : public OMEventOf<1802>
{
    CMEMORYPOOL_DECLARE(VFMevAudioFeedback)

public:
    explicit VFMevAudioFeedback(bool pressedFlag) : pressed(pressedFlag) {}
    bool pressed;
};

} // namespace VFM
