/*
 * Gives the audio feedback events the static pool their allocations draw from.
 */
#include "machine_control/VFM/VFMEvents.h"

namespace VFM
{

CMEMORYPOOL_DEFINE(VFMevAudioFeedback, 32)

} // namespace VFM
