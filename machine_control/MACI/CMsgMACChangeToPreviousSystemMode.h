// Returns to the previous system mode. No attributes.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace MACI
{

class CMsgMACChangeToPreviousSystemMode : public MSGI::TMessage<CMsgMACChangeToPreviousSystemMode>
{
    MSGI_MESSAGE(CMsgMACChangeToPreviousSystemMode, 32)
};

} // namespace MACI
