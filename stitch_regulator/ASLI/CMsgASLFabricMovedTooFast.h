// The fabric under the stitch-regulator foot asks for more than the main shaft's highest speed;
// the user interface warns with a beep.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace ASLI
{

class CMsgASLFabricMovedTooFast : public MSGI::TMessage<CMsgASLFabricMovedTooFast>
{
    MSGI_MESSAGE(CMsgASLFabricMovedTooFast, 8)
};

} // namespace ASLI
