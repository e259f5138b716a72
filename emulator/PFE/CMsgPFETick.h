// The emulator's tick, sent every 10 ms by the emulator's ticker once the system runs; the
// time-driven operators (derivation, monoflop, rotor) advance on it. No attributes; not known
// to the message factory by name. Ticks come from a pool of 128, so sending allocates nothing
// while one is free.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace PFE
{

class CMsgPFETick : public MSGI::TMessage<CMsgPFETick>
{
    MSGI_MESSAGE(CMsgPFETick, 128)

public:
    CMsgPFETick() = default;
};

} // namespace PFE
