// Moves the thread tension stepper to its no-tension position; tension requests are then only
// echoed. The handler reports it with the tension state 10, as it always did. No component sends
// it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace TTAI
{

class CMsgTTASetNoTension : public MSGI::TMessage<CMsgTTASetNoTension>
{
    MSGI_MESSAGE(CMsgTTASetNoTension, 8)

public:
    void serializeAttributes(SERI::ISerContext&) override {}
};

} // namespace TTAI
