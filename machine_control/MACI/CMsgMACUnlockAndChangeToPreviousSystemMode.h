// Removes one lock on system-mode changes and returns to the previous system mode. No
// attributes.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace MACI
{

class CMsgMACUnlockAndChangeToPreviousSystemMode
    : public MSGI::TMessage<CMsgMACUnlockAndChangeToPreviousSystemMode>
{
    MSGI_MESSAGE(CMsgMACUnlockAndChangeToPreviousSystemMode, 32)
};

} // namespace MACI
